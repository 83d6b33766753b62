// The depreciable assets of a company ("ba", one file across all its years, keyed by five
// digits from the counter "ba"): the asset's data and a depreciation plan of up to 61 yearly
// rows, stored as eleven parallel arrays (row i is element i of each).
#pragma once

#include "common/records/record_fields.h"

namespace zenfo {

constexpr int AssetPlanRows = 61;

// One row of the plan, one calendar year.
struct PlanRow {
  int16_t Year = 0;
  double CostBase = 0;
  double OrdinaryPct = 0;
  double AdjustPct = 0; // negative reduces, positive raises the ordinary percentage
  double TotalPct = 0;
  double OrdinaryQuota = 0;
  double AnticipatedPct = 0;
  double AnticipatedQuota = 0;
  double TotalQuota = 0; // the amount booked, summarised and printed
  QString RowNote;
  int16_t Booked = 0; // 1 once the year's depreciation was booked

  bool operator==(const PlanRow&) const = default;
};

struct AssetRecord : RecordType<AssetRecord> {
  QString AssetDescription; // unique among the company's assets
  QString AssetCategory;
  QString AssetClass;
  double DepreciationPercent = 0;
  QString PurchaseDocument;
  QString PurchaseDate; // "dd/mm/yyyy"
  double AssetCost = 0;
  double AlreadyDepreciated = 0;
  double AmountToDepreciate = 0;
  int16_t LastPlanRow = 0; // the plan is rows 0 to LastPlanRow
  QString AssetNote;
  int16_t HalfFirstYearFlag = 0;
  int16_t DisposedFlag = 0;
  int16_t ManualPlanFlag = 0;
  QString DisposalDate;
  QString DisposalNote;
  std::array<int16_t, AssetPlanRows> Year{};
  std::array<double, AssetPlanRows> CostBase{};
  std::array<double, AssetPlanRows> OrdinaryPct{};
  std::array<double, AssetPlanRows> AdjustPct{};
  std::array<double, AssetPlanRows> TotalPct{};
  std::array<double, AssetPlanRows> OrdinaryQuota{};
  std::array<double, AssetPlanRows> AnticipatedPct{};
  std::array<double, AssetPlanRows> AnticipatedQuota{};
  std::array<double, AssetPlanRows> TotalQuota{};
  std::array<QString, AssetPlanRows> RowNote;
  std::array<int16_t, AssetPlanRows> Booked{};
  QString SpareText1;
  QString SpareText2;
  QString SpareText3;
  double SpareAmount1 = 0;
  double SpareAmount2 = 0;
  double SpareAmount3 = 0;

  // Row i, 0 to 60.
  PlanRow planRow(int i) const;
  void setPlanRow(int i, const PlanRow& row);

  static constexpr auto fields() {
    using R = AssetRecord;
    using namespace records;
    return std::tuple{indexedX(&R::AssetDescription, 30),
                      field(&R::AssetCategory),
                      field(&R::AssetClass),
                      field(&R::DepreciationPercent),
                      field(&R::PurchaseDocument),
                      field(&R::PurchaseDate),
                      field(&R::AssetCost),
                      field(&R::AlreadyDepreciated),
                      field(&R::AmountToDepreciate),
                      field(&R::LastPlanRow),
                      field(&R::AssetNote),
                      field(&R::HalfFirstYearFlag),
                      field(&R::DisposedFlag),
                      field(&R::ManualPlanFlag),
                      field(&R::DisposalDate),
                      field(&R::DisposalNote),
                      field(&R::Year),
                      field(&R::CostBase),
                      field(&R::OrdinaryPct),
                      field(&R::AdjustPct),
                      field(&R::TotalPct),
                      field(&R::OrdinaryQuota),
                      field(&R::AnticipatedPct),
                      field(&R::AnticipatedQuota),
                      field(&R::TotalQuota),
                      field(&R::RowNote),
                      field(&R::Booked),
                      field(&R::SpareText1),
                      field(&R::SpareText2),
                      field(&R::SpareText3),
                      field(&R::SpareAmount1),
                      field(&R::SpareAmount2),
                      field(&R::SpareAmount3)};
  }
  bool operator==(const AssetRecord&) const = default;
};

extern template struct RecordType<AssetRecord>;

} // namespace zenfo
