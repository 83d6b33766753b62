// The date fields' rules: typed "dd/mm/yyyy" in a masked field, preset with the working year
// on entering, their default when left untouched, checked when left.
//
//   UseDateFieldRules(*this, "text1", DateCheck::InWorkYear, [] { return TodayText; });
//   UseDateFieldRules(*this, "text3", DateCheck::InRange, [this] { return text("text1"); });
//   UseOptionalDateFieldRules(*this, "text201");
#pragma once

#include "common/forms/form.h"

#include <QString>
#include <functional>

class QLineEdit;

namespace zenfo {

// The edit mask of a date field: two digits, "/", two digits, "/", four digits, "_" blanks.
inline const QString DateFieldMask = QStringLiteral("99/99/9999;_");
// The blank field as the operator sees it.
inline const QString BlankDateText = QStringLiteral("__/__/____");

// "__/__/" followed by WorkYear: what a date field shows as it is entered, so that only day and
// month are typed.
QString YearDateMaskText();

enum class DateCheck {
  InWorkYear,  // the working year only
  InRange,     // years 1900 to 2099
  AnyYear,     // any year
};

// Checks a typed date; on a refusal it beeps and shows "La data inserita non è valida"
// (style 48, "Errore") and returns false. Blank masks and a text whose leading number is 0
// turn `text` empty first, and an empty date is refused.
bool CheckDateText(QString& text, DateCheck check);

// Entering a date field: the mask is set again if the field lost it, the field shows
// YearDateMaskText() and the caret stands at its start.
void PresetDateField(QLineEdit* field);

// Leaving a date field: a field still showing YearDateMaskText() or the blank mask takes
// `defaultText`; then the date is checked. A refused date stays as typed and keeps the focus.
LeaveResult ValidateDateField(QLineEdit* field, const QString& defaultText, DateCheck check);

// Both rules on the field `name` of `form`; defaultText is asked when the field is left.
void UseDateFieldRules(Form& form, const QString& name, DateCheck check,
                       std::function<QString()> defaultText);

// An optional date of any year: entering sets the mask only; left blank the field loses its
// mask and stays empty; anything else is checked.
void UseOptionalDateFieldRules(Form& form, const QString& name);

} // namespace zenfo
