// The company's VAT number as the company windows take it: a number of digits must be an Italian
// VAT number with its check digit; a text with letters (a personal fiscal code, a foreign
// number) and an empty field are taken as typed.
#pragma once

#include "common/forms/outcome.h"

#include <QString>

namespace zenfo {

bool IsCompanyVatNumberAcceptable(const QString& number);

// The refusal of a number that fails its check: the common check's beep and box, the focus
// back in the field.
Outcome VatNumberRefusal(const QString& field);

} // namespace zenfo
