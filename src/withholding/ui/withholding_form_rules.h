// What the withholding registration windows share: the payment date field and the payee field.
#pragma once

#include "common/currency.h"
#include "common/forms/form.h"

#include <initializer_list>

namespace zenfo {

// The payment date: the start-up date when the window opens, no preset on entering, and when left
// the start-up date in place of an untouched mask, then a date of the working year.
void usePaymentDateField(Form& form, const QString& name);

// The payee: a supplier or an agent by name, F5 and the type-ahead offering suppliers.
void usePayeeField(Form& form, const QString& name);

// Shows `value` in each of the amount fields.
void showAmounts(Form& form, std::initializer_list<const char*> names, Currency value);

} // namespace zenfo
