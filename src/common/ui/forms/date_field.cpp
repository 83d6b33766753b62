/*
 * Ties date rules to a form's focus events: entering a field prepares its mask, leaving it runs a
 * validator whose answer decides whether the focus may move on. Required dates are preset and can
 * fall back to a default, while optional ones may stay empty.
 */
#include "common/ui/forms/date_field.h"

#include <QLineEdit>

namespace zenfo {

// Replaces whatever the field held, on each entry. The mask goes first so that the text is laid
// out under it.
void PresetDateField(QLineEdit* field) {
  if (!field) return;
  if (field->inputMask().isEmpty()) field->setInputMask(DateFieldMask);
  field->setText(yearDateMask());
  field->setCursorPosition(0);
}

// Reads displayText because text() drops the mask's blanks. The validator is called unchecked, so
// it must not be null.
LeaveResult ValidateDateField(QLineEdit* field, const QString& defaultText, DateValidator validator) {
  if (!field) return LeaveResult::Accept;
  const QString shown = field->displayText();
  const QString effective = dateFieldTextOnLeave(shown, defaultText);
  if (effective != shown) field->setText(effective);
  // The validator may empty its text; the field keeps what the operator typed.
  QString typed = field->displayText();
  return validator(typed) ? LeaveResult::Accept : LeaveResult::KeepFocus;
}

void useDateFieldRules(Form& form, const QString& name, DateValidator validator,
                       std::function<QString()> defaultText) {
  form.onGotFocus(name, [](const ControlEvent& e) { PresetDateField(qobject_cast<QLineEdit*>(e.widget)); });
  // Calling defaultText here lets it follow another field's current value; without a function the
  // default is empty.
  form.onLeave(name, [validator, defaultText = std::move(defaultText)](const ControlEvent& e) {
    return ValidateDateField(qobject_cast<QLineEdit*>(e.widget), defaultText ? defaultText() : QString(),
                             validator);
  });
}

void useOptionalDateFieldRules(Form& form, const QString& name, DateValidator validator) {
  form.onGotFocus(name, [](const ControlEvent& e) {
    auto* field = qobject_cast<QLineEdit*>(e.widget);
    // A field that still has its mask is left alone, so a date typed earlier survives re-entry.
    if (field && field->inputMask().isEmpty()) {
      field->setInputMask(DateFieldMask);
      field->setCursorPosition(0);
    }
  });
  form.onLeave(name, [validator](const ControlEvent& e) {
    auto* field = qobject_cast<QLineEdit*>(e.widget);
    if (!field) return LeaveResult::Accept;
    const QString shown = field->displayText();
    if (shown.isEmpty() || isBlankDateMask(shown)) {
      // With the mask kept, the emptied field would still show its slashes; dropping it also makes
      // the next entry set it again.
      field->setInputMask(QString());
      field->clear();
      return LeaveResult::Accept;
    }
    QString typed = shown;
    return validator(typed) ? LeaveResult::Accept : LeaveResult::KeepFocus;
  });
}

} // namespace zenfo
