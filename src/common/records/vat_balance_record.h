// The single record "1" of a company-year's VAT balances "si": the balance each settlement
// carries into the next period, and the credit brought from the previous year.
#pragma once

#include "common/records/record_fields.h"

namespace zenfo {

struct VatBalanceRecord : RecordType<VatBalanceRecord> {
  // Element m-1 is the balance carried out of month m (or, for quarterly settlement, quarter m);
  // positive is a credit in the company's favour.
  std::array<double, 12> PeriodBalance{};
  double PriorYearCredit = 0;

  // The settlement windows speak of slots 1 to 13, slot 13 being the prior-year credit.
  double& slot(int n);
  double slot(int n) const;

  static constexpr auto fields() {
    using R = VatBalanceRecord;
    using namespace records;
    // The file's template spells out thirteen separate numbers.
    return std::tuple{spread(&R::PeriodBalance), field(&R::PriorYearCredit)};
  }
  bool operator==(const VatBalanceRecord&) const = default;
};

extern template struct RecordType<VatBalanceRecord>;

} // namespace zenfo
