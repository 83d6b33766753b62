/*
 * Ties masked date fields to a form's focus and leave events. Entering a field prepares its mask
 * or preset; leaving it settles the untouched case, then passes a copy of the text to
 * CheckDateText(), whose answer decides whether the focus may move on.
 */
#include "common/forms/date_field.h"

#include "common/globals.h"

#include <QLineEdit>

namespace zenfo {

QString YearDateMaskText() { return QStringLiteral("__/__/") + WorkYear; }

void PresetDateField(QLineEdit* field) {
  if (!field) return;
  if (field->inputMask().isEmpty()) field->setInputMask(DateFieldMask);
  field->setText(YearDateMaskText());
  field->setCursorPosition(0);
}

LeaveResult ValidateDateField(QLineEdit* field, const QString& defaultText, DateCheck check) {
  if (!field) return LeaveResult::Accept;
  // displayText() keeps the "_" blanks of the mask, which text() strips, so the comparisons below
  // can match.
  const QString shown = field->displayText();
  // With an empty default a masked field turns blank, and the check then refuses it.
  if (shown == YearDateMaskText() || shown == BlankDateText) field->setText(defaultText);
  // A copy, since CheckDateText() may empty its argument while the field has to keep what was
  // typed.
  QString typed = field->displayText();
  return CheckDateText(typed, check) ? LeaveResult::Accept : LeaveResult::KeepFocus;
}

void UseDateFieldRules(Form& form, const QString& name, DateCheck check,
                       std::function<QString()> defaultText) {
  form.onGotFocus(name, [](const ControlEvent& e) { PresetDateField(qobject_cast<QLineEdit*>(e.widget)); });
  form.onLeave(name, [check, defaultText = std::move(defaultText)](const ControlEvent& e) {
    // The default is asked for at each leave, so one taken from another field is up to date.
    return ValidateDateField(qobject_cast<QLineEdit*>(e.widget), defaultText ? defaultText() : QString(),
                             check);
  });
}

void UseOptionalDateFieldRules(Form& form, const QString& name) {
  form.onGotFocus(name, [](const ControlEvent& e) {
    auto* field = qobject_cast<QLineEdit*>(e.widget);
    // A field that still has its mask is left alone, so a date typed earlier survives coming back
    // to it.
    if (field && field->inputMask().isEmpty()) {
      field->setInputMask(DateFieldMask);
      field->setCursorPosition(0);
    }
  });
  form.onLeave(name, [](const ControlEvent& e) {
    auto* field = qobject_cast<QLineEdit*>(e.widget);
    if (!field) return LeaveResult::Accept;
    const QString shown = field->displayText();
    if (shown.isEmpty() || shown == BlankDateText) {
      // Under the mask an emptied field would still show "__/__/____"; without it, the next entry
      // sets the mask again.
      field->setInputMask(QString());
      field->clear();
      return LeaveResult::Accept;
    }
    QString typed = shown;
    return CheckDateText(typed, DateCheck::AnyYear) ? LeaveResult::Accept : LeaveResult::KeepFocus;
  });
}

} // namespace zenfo
