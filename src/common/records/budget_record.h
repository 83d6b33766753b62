// The forecast budget of a company-year ("bp"): twelve monthly amounts per group or account,
// keyed by the group's or account's five-digit key.
#pragma once

#include "common/records/record_fields.h"

namespace zenfo {

struct BudgetRecord : RecordType<BudgetRecord> {
  QString AccountKey; // the same text as the record's key
  std::array<double, 13> MonthlyForecast{}; // element m is month m; element 0 is never used

  static constexpr auto fields() {
    using R = BudgetRecord;
    using namespace records;
    return std::tuple{field(&R::AccountKey), field(&R::MonthlyForecast)};
  }
  bool operator==(const BudgetRecord&) const = default;
};

extern template struct RecordType<BudgetRecord>;

} // namespace zenfo
