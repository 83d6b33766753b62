#include "support/typing_target.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QRadioButton>
#include <QTextEdit>

namespace zenfo::test {

bool typingReaches(const QWidget* w) {
  if (!w || !w->isEnabled()) return false;
  if (const auto* edit = qobject_cast<const QLineEdit*>(w)) return !edit->isReadOnly();
  if (const auto* text = qobject_cast<const QTextEdit*>(w)) return !text->isReadOnly();
  if (const auto* option = qobject_cast<const QRadioButton*>(w)) {
    if (option->isChecked()) return true;
    for (const QRadioButton* other : option->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
      if (other->isChecked()) return false;  // the chosen option of the group is where the arrows start
    return true;
  }
  if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
      qobject_cast<const QListWidget*>(w) || qobject_cast<const QCalendarWidget*>(w))
    return true;
  if (const auto* view = qobject_cast<const QAbstractItemView*>(w))
    return view->editTriggers() != QAbstractItemView::NoEditTriggers || qobject_cast<const QListView*>(w);
  return false;
}

const std::map<QString, QString>& openingFocusNamed() {
  static const std::map<QString, QString> named = {
      {"VISBENE", "text17"},  // the asset's description, where the operator names it
      {"AMMBENE", "text1"},   {"ANNAMM", "text1"},   // the year
      {"APRIAZ", "text5"},    // the accounting year, first of its fields
      {"LIQIVAXX", "Check1"},
      {"RCLIENTE", "text1"},  {"regforn", "text1"},  // the name, on the tab "Anagrafica"
      {"VARCLI", "text17"},   {"varforn", "text17"}, // the party to change comes first
      {"REGCC", "text1"},     // the account's description
      {"Parges", "text800"},  // the backup reminder's days, the first page's one field
  };
  return named;
}

} // namespace zenfo::test
