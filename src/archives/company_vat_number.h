// The company's VAT number as the company windows take it: a number of digits must be an Italian
// VAT number with its check digit; a text with letters (a personal fiscal code, a foreign
// number) and an empty field are taken as typed.
#pragma once

#include "common/forms/outcome.h"

#include <QString>

namespace zenfo {

bool isCompanyVatNumberAcceptable(const QString& number);

// The VAT number's own words: the common check speaks of a fiscal code, which would send the
// operator to the wrong field.
inline const QString WrongVatNumberText = QStringLiteral("La partita iva non è corretta");

// The refusal of a number that fails its check: the common check's beep and style, the focus
// back in the field.
Outcome vatNumberRefusal(const QString& field);

} // namespace zenfo
