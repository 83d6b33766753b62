// The amounts the withholding windows work out as the operator types.
#pragma once

#include "common/currency.h"

namespace zenfo {

// The taxable amount proposed for a payment: the gross amount less both kinds of sums not subject
// to withholding, unrounded.
Currency ComputeCuTaxable(Currency gross, Currency notSubjectConventional, Currency otherNotSubject);

struct ComputedWithholding {
  Currency withholding;
  Currency amountPaid;
};

// The withholding at `ratePercent` on the subject amount, the product kept to four decimals
// (half to even) and then rounded half up to the cent, and what is left to pay: the amount not
// subject plus the subject amount less the withholding.
ComputedWithholding ComputeWithholding(Currency subject, Currency notSubject, Currency ratePercent);

} // namespace zenfo
