/*
 * Gathers one row of the depreciation plan from the parallel arrays and spreads it back over them;
 * also instantiates the record's template.
 */
#include "common/records/asset_record.h"

namespace zenfo {

template struct RecordType<AssetRecord>;

PlanRow AssetRecord::planRow(int i) const {
  const auto at = static_cast<std::size_t>(i);
  // Filled by position: the order must follow PlanRow's members, as two swapped doubles would
  // still compile.
  return PlanRow{Year.at(at),          CostBase.at(at),       OrdinaryPct.at(at),      AdjustPct.at(at),
                 TotalPct.at(at),      OrdinaryQuota.at(at),  AnticipatedPct.at(at),   AnticipatedQuota.at(at),
                 TotalQuota.at(at),    RowNote.at(at),        Booked.at(at)};
}

void AssetRecord::setPlanRow(int i, const PlanRow& row) {
  const auto at = static_cast<std::size_t>(i);
  // An index outside 0 to 60 throws here, before anything is written. LastPlanRow is not changed.
  Year.at(at) = row.Year;
  CostBase.at(at) = row.CostBase;
  OrdinaryPct.at(at) = row.OrdinaryPct;
  AdjustPct.at(at) = row.AdjustPct;
  TotalPct.at(at) = row.TotalPct;
  OrdinaryQuota.at(at) = row.OrdinaryQuota;
  AnticipatedPct.at(at) = row.AnticipatedPct;
  AnticipatedQuota.at(at) = row.AnticipatedQuota;
  TotalQuota.at(at) = row.TotalQuota;
  RowNote.at(at) = row.RowNote;
  Booked.at(at) = row.Booked;
}

} // namespace zenfo
