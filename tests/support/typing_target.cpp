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

} // namespace zenfo::test
