// The main window's hint line: "F5 ricerca facilitata" while a field with a lookup list has
// the focus. The shell hands its label over with setHintLine; until then (and in tests) the
// text is only kept here.
#pragma once

#include <QString>

class QLabel;

namespace zenfo {

inline const QString SearchHintText = QStringLiteral("F5 ricerca facilitata");

void setHintLine(QLabel* label);  // nullptr detaches it
void ShowSearchHint();
void ClearStatusHint();
QString hintLineText();

} // namespace zenfo
