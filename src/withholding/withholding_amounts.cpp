/*
 * Works out the amounts of one payment from its arguments alone: 1000.00 subject and 200.00 not
 * subject at 20 per cent give 200.00 withheld and 1000.00 to pay.
 */
#include "withholding/withholding_amounts.h"

namespace zenfo {

Currency ComputeCuTaxable(Currency gross, Currency notSubjectConventional, Currency otherNotSubject) {
  return gross - notSubjectConventional - otherNotSubject;
}

ComputedWithholding ComputeWithholding(Currency subject, Currency notSubject, Currency ratePercent) {
  const Currency withholding = roundToCentHalfUp(percentOf(subject, ratePercent));
  // The rounded withholding is the one subtracted, so both results add up to the subject and not
  // subject amounts.
  return {withholding, notSubject + subject - withholding};
}

} // namespace zenfo
