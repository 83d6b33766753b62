// The date fields' rules: typed "dd/mm/yyyy" in a masked field, preset with the working year
// on entering, their default when left untouched, checked when left.
//
//   useDateFieldRules(*this, "text1", CheckDateInWorkYear, [] { return TodayText; });
//   useDateFieldRules(*this, "text3", CheckDateInRange, [this] { return text("text1"); });
//   useOptionalDateFieldRules(*this, "text201");
//
// The checks themselves, and their message, are the program's date validators (common/dates.h);
// this file only ties them to the fields.
#pragma once

#include "common/dates.h"
#include "common/ui/forms/form.h"

#include <QString>
#include <functional>

class QLineEdit;

namespace zenfo {

// The edit mask of a date field: two digits, "/", two digits, "/", four digits, "_" blanks.
inline const QString DateFieldMask = QStringLiteral("99/99/9999;_");

// The field's validator: CheckDateInWorkYear, CheckDateInRange or CheckDate. It reports a
// refused date itself (beep and "La data inserita non è valida").
using DateValidator = bool (*)(QString& text);

// Entering a date field: the mask is set again if the field lost it, the field shows
// yearDateMask() and the caret stands at its start.
void PresetDateField(QLineEdit* field);

// Leaving a date field: a field still showing yearDateMask() or the blank mask takes
// `defaultText`; then the validator checks a copy of the text. A refused date stays as typed
// and keeps the focus.
LeaveResult ValidateDateField(QLineEdit* field, const QString& defaultText, DateValidator validator);

// Both rules on the field `name` of `form`; defaultText is asked when the field is left.
void useDateFieldRules(Form& form, const QString& name, DateValidator validator,
                       std::function<QString()> defaultText);

// An optional date: entering sets the mask only; left blank the field loses its mask and stays
// empty; anything else is checked by `validator` (any year for CheckDate).
void useOptionalDateFieldRules(Form& form, const QString& name, DateValidator validator = CheckDate);

} // namespace zenfo
