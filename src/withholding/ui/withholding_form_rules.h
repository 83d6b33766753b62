// What the withholding windows share: the payment date field, the payee field and the hidden
// payee list of the prints.
#pragma once

#include "common/currency.h"
#include "common/ui/forms/form.h"
#include "withholding/withholding_summary.h"

#include <initializer_list>
#include <vector>

namespace zenfo {

// The payment date: the start-up date when the window opens, no preset on entering, and when left
// the start-up date in place of an untouched mask, then a date of the working year.
void usePaymentDateField(Form& form, const QString& name);

// The payee: a supplier or an agent by name, F5 and the type-ahead offering suppliers.
void usePayeeField(Form& form, const QString& name);

// Shows `value` in each of the amount fields.
void showAmounts(Form& form, std::initializer_list<const char*> names, Currency value);

// The prints' hidden list of payees (`Combo1`): each entry is the name, 30 blanks and the five-digit
// key, so that its last five characters are the key.
void fillPayeeList(Form& form, const QString& list, const std::vector<SummaryPayee>& payees);
std::vector<SummaryPayee> payeesOfList(const Form& form, const QString& list);

} // namespace zenfo
