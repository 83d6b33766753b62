/*
 * Resolves slot numbers to record fields: 1 gives PeriodBalance[0], while 0 or 14 makes at() throw
 * std::out_of_range.
 */
#include "common/records/vat_balance_record.h"

namespace zenfo {

template struct RecordType<VatBalanceRecord>;

double& VatBalanceRecord::slot(int n) {
  return n == 13 ? PriorYearCredit : PeriodBalance.at(n - 1);
}

double VatBalanceRecord::slot(int n) const {
  return const_cast<VatBalanceRecord*>(this)->slot(n);
}

} // namespace zenfo
