/*
 * Works on the line edit behind a field, whether the field itself or the one inside an editable
 * combo, and leaves other widgets alone.
 */
#include "common/ui/forms/field_rules.h"

#include "common/message.h"

#include <QComboBox>
#include <QLineEdit>

namespace zenfo {

void SelectAllOnFocus(QWidget* field) {
  QLineEdit* edit = qobject_cast<QLineEdit*>(field);
  if (!edit)
    if (auto* combo = qobject_cast<QComboBox*>(field)) edit = combo->lineEdit();
  if (edit) edit->selectAll();
}

void holdValueForTyping(QWidget* field) {
  QLineEdit* edit = qobject_cast<QLineEdit*>(field);
  if (!edit)
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->isEditable()) edit = combo->lineEdit();
  if (!edit || edit->isReadOnly() || edit->hasSelectedText()) return;
  if (!edit->inputMask().isEmpty()) {
    // Selecting all is kept for unmasked fields; here the caret alone moves and the value stays.
    edit->setCursorPosition(0);
  } else if (!edit->text().isEmpty()) {
    edit->selectAll();
  }
}

void DigitsOnlyFilter(KeyEvent& key) {
  // Keys that produce no text pass, which also keeps at(0) within range.
  if (key.text.isEmpty()) return;
  const QChar c = key.text.at(0);
  if (c == QLatin1Char('\b') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) return;
  key.consumed = true;
  beep();
}

} // namespace zenfo
