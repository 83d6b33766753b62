// The depreciation plan of an asset as the plan windows hold it: rows 0 to PlanLastRow of the
// grid's columns 0 to 11, each row with its booked mark, and the rules that make a plan, reshape
// it after an edit and filter what is typed into its cells. Every amount and percentage is a
// Currency, so a plan adds up to its amount to depreciate to the cent and the card, the list and
// the registration see the same figures.
#pragma once

#include <optional>

#include "common/currency.h"
#include "common/forms/outcome.h"
#include "common/records/asset_record.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace zenfo {

// The grid's columns, by their index in PlanGridArray.
enum PlanColumn : int {
  RowNumberColumn = 0,
  YearColumn = 1,
  CostColumn = 2,
  OrdinaryPctColumn = 3,
  AdjustPctColumn = 4,
  TotalPctColumn = 5,
  OrdinaryQuotaColumn = 6,
  AnticipatedPctColumn = 7,
  AnticipatedQuotaColumn = 8,
  TotalQuotaColumn = 9,
  NoteColumn = 10,
  UnusedColumn = 11,
};
inline constexpr int PlanColumnCount = 12;

struct PlanGridRow {
  QString number; // 1 for row 0
  QString year;
  Currency cost;
  Currency ordinaryPct;
  Currency adjustPct;
  Currency totalPct;
  Currency ordinaryQuota;
  Currency anticipatedPct;
  Currency anticipatedQuota;
  Currency totalQuota;
  QString note;
  bool booked = false; // the row's year has been booked: its figures never change

  bool operator==(const PlanGridRow&) const = default;
};

// A cell's typed or pasted text as a number, read as every amount is read (parseAmount): "12,5",
// "-10", "1.234,56", "1234.56", "€ 1 234,56". A cell typed empty, or left at "-" or ",", is 0;
// a text that is no number is none, never 0.
[[nodiscard]] std::optional<Currency> planCellNumber(const QString& text);

class PlanGridArray {
 public:
  // The record holds no more rows than these.
  static constexpr int MaxRows = AssetPlanRows;

  PlanGridArray() = default;
  explicit PlanGridArray(std::vector<PlanGridRow> rows) : rows_(std::move(rows)) {}

  // Rows 0 to `LastPlanRow` of the record, with their Booked marks.
  static PlanGridArray fromRecord(const AssetRecord& record);
  // Writes the plan into `record`: LastPlanRow, every row of the plan, and every row after the
  // last one empty. The rest of the record is left alone.
  void intoRecord(AssetRecord& record) const;

  bool empty() const { return rows_.empty(); }
  int rowCount() const { return int(rows_.size()); }
  // The index of the last row; -1 for an empty plan.
  int PlanLastRow() const { return rowCount() - 1; }
  const PlanGridRow& row(int i) const { return rows_[std::size_t(i)]; }
  PlanGridRow& row(int i) { return rows_[std::size_t(i)]; }
  const std::vector<PlanGridRow>& rows() const { return rows_; }

  // The marks per record row, 0 past the plan.
  std::array<int16_t, AssetPlanRows> BookedRowMarks() const;
  bool hasBookedRow() const;
  bool hasOpenRow() const;

  // A numeric cell's value (columns 2 to 9); 0 for the text columns.
  Currency number(int row, int column) const;
  // What a text column holds (0, 1, 10); empty for the numeric columns.
  QString text(int row, int column) const;
  // Stores what the operator typed into a cell: a number for columns 2 to 9 (planCellNumber),
  // the text itself for 0, 1 and 10.
  void setCell(int row, int column, const QString& typed);

  // Appends the row that follows the last: next number and year, the same cost, percentage
  // `percent`, its quotas, unbooked.
  void appendFollowingRow(Currency percent);

  // "Totale" over every row.
  Currency totalQuotaSum() const;

  bool operator==(const PlanGridArray&) const = default;

 private:
  std::vector<PlanGridRow> rows_;
};

// What "&Pianifica" plans from.
struct PlanRequest {
  Currency cost;               // "Importo"
  Currency alreadyDepreciated; // "Importo già ammort."
  Currency amount;             // "Importo da ammort."
  Currency percent;            // "%"
  QString purchaseDate;        // "dd/mm/yyyy"; its year is the first row's
  bool halfFirstYear = false;  // "Riduzione 50% primo anno"
};

// A plan, or the refusal that left the previous one in place.
struct PlanResult {
  Outcome outcome;
  PlanGridArray plan; // meaningful only when outcome.done()
};

// The straight-line plan: one row per year from the purchase year, the quotas rounded to the
// cent and the last row taking whatever difference remains, so "Totale" adds up to the amount.
// The registration's entry checks come first: a negative or zero amount to depreciate (with
// their messages), a percentage or amount of 0 (a beep alone), a percentage outside 2 to 100
// (the percentage field's messages, the focus to "text9"), an impossible purchase date
// ("La data inserita non è valida", the focus to "Text4").
PlanResult BuildDepreciationPlan(const PlanRequest& request);
// The same plan behind the change window's checks: a percentage or amount of 0 beeps alone,
// then the percentage range and the date.
PlanResult buildChangedAssetPlan(const PlanRequest& request);

// The plan after the operator typed `typed` into the cell (row, column), reshaped so its
// percentages again reach 100 (rows added at `rate`, the last row cut, rows after it dropped)
// and its quotas computed again, "Totale" adding up to `amount`, the asset's amount to
// depreciate; booked rows are never changed. A refusal leaves the caller's plan as it was: a
// beep when the plan would need more rows than the record holds, the message "La modifica
// cambierebbe righe già ammortizzate" when a booked row would change or go, or when only booked
// rows would be left.
PlanResult RebalanceDepreciationPlan(const PlanGridArray& plan, int row, int column, const QString& typed,
                                     Currency rate, Currency amount);

// The unbooked rows planned again on a new amount to depreciate at their own percentages, the
// booked rows as they stand; the last unbooked row takes what is left, and a row that would pass
// the amount is cut to it, so "Totale" adds up to the new amount whenever the booked rows leave
// room for it.
PlanGridArray replanOnAmount(const PlanGridArray& plan, Currency amount);

// The registration's warning after an edit: "Totale" passing the amount to depreciate. Done
// when it does not.
Outcome checkPlanTotal(const PlanGridArray& plan, Currency amount);

// Which plan a key filter guards: the computed plan's grid, or the manual plan's, where "% Ord."
// is typed as well.
enum class PlanGridVariant { Computed, Manual };

// Whether `key` (a character code: 8 Backspace, 9 Tab, 13 Enter, or the character) may go into
// a cell of `column` that holds `cellText`. A refused key is the caller's to beep and drop.
bool PlanGridKeyFilter(int column, const QString& cellText, int key, PlanGridVariant variant = PlanGridVariant::Computed);
// A text pasted into a figure's cell, as the cell would have it typed ("1234,56"): none when it
// is no number, or one the column's keys could not type (a sign where none goes, a percentage
// of 100 or more where it stays below).
[[nodiscard]] std::optional<QString> planCellPaste(int column, const QString& pasted, PlanGridVariant variant);

} // namespace zenfo
