// The sign of an amount field: every amount field takes a leading minus, except those whose
// amounts are never negative, which the window switches off once.
#pragma once

namespace zenfo {

class AmountField;

void refuseNegativeAmounts(AmountField* field);
bool takesNegativeAmounts(const AmountField* field);

} // namespace zenfo
