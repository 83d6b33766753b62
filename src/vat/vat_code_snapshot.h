// The VAT code table as one print or settlement sees it: the 25 rows of "civa" read once at its
// start, so every line of the run is matched, described and summed against the same rows even
// while another workstation edits the table.
#pragma once

#include "common/currency.h"
#include "common/records/coding_records.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace zenfo {

// How a row's amounts are treated: by its rate first, then by its non-deductible percentage.
enum class VatClass { None, Ordinary, NonDeductible, Exempt };

struct VatRow {
  QString code;  // empty: a row not in use, which no journal code matches
  double rate = 0;
  int16_t nonDeductiblePercent = 0;
  QString description;

  bool inUse() const { return !code.isEmpty(); }
  VatClass vatClass() const;
  // A journal line's code belongs to this row when both, upper-cased and untrimmed, are equal.
  bool matches(const QString& journalCode) const;
};

// The taxable amount and VAT summed per row over a run.
struct VatRowTotal {
  Currency taxable;
  Currency vat;
  bool isZero() const { return taxable.isZero() && vat.isZero(); }
};
using VatRowTotals = std::array<VatRowTotal, VatCodeRowCount>;

class VatCodeSnapshot {
 public:
  // The position each row's read is reported at, row 0 ("0") to row 24 ("24").
  using ReadPositions = std::array<int16_t, VatCodeRowCount>;
  static ReadPositions consecutivePositions(int16_t first);
  // The sales register's: 777 to 801, except 7811 for "04".
  static ReadPositions salesRegisterPositions();

  // Reads the 25 rows by key, each read reported (operation 5, archive 9) at its position; a
  // row the table lacks stays empty, as does a row without a code. None when a row could not be
  // read: the rows after it are not read, and what needed the table gives nothing rather than
  // take its codes for unknown.
  [[nodiscard]] static std::optional<VatCodeSnapshot> read(const ReadPositions& positions);

  VatCodeSnapshot() = default;
  explicit VatCodeSnapshot(const std::array<VatRow, VatCodeRowCount>& rows) : rows_(rows) {}

  const VatRow& row(int index) const { return rows_[size_t(index)]; }
  const std::array<VatRow, VatCodeRowCount>& rows() const { return rows_; }
  // The first row the code matches; none for an empty code or one the table does not hold.
  [[nodiscard]] std::optional<int> rowOf(const QString& journalCode) const;

 private:
  std::array<VatRow, VatCodeRowCount> rows_;
};

} // namespace zenfo
