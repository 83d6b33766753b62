#include "common/ui/forms/hint_line.h"

#include <QLabel>
#include <QPointer>

namespace zenfo {

namespace {
QPointer<QLabel> hintLabel;
QString hintText;

void showHint(const QString& text) {
  hintText = text;
  if (hintLabel) hintLabel->setText(text);
}
} // namespace

void setHintLine(QLabel* label) {
  hintLabel = label;
  if (hintLabel) hintLabel->setText(hintText);
}

void ShowSearchHint() { showHint(SearchHintText); }
void ClearStatusHint() { showHint(QString()); }
QString hintLineText() { return hintText; }

} // namespace zenfo
