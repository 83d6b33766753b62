/*
 * Copies the VAT code table into memory and answers from that copy which row a journal code
 * belongs to and how the row's amounts are treated. A caller picks the read positions, builds the
 * snapshot with read(), then looks codes up with rowOf().
 */
#include "vat/vat_code_snapshot.h"

#include "masterdata/vat_code_table.h"

namespace zenfo {

// The rate is tested first, so a row with rate 0 is Exempt even when its non-deductible percentage
// is above 0.
VatClass VatRow::vatClass() const {
  if (!inUse()) return VatClass::None;
  if (rate == 0) return VatClass::Exempt;
  return nonDeductiblePercent > 0 ? VatClass::NonDeductible : VatClass::Ordinary;
}

bool VatRow::matches(const QString& journalCode) const {
  return inUse() && sameVatCode(code, journalCode);
}

VatCodeSnapshot::ReadPositions VatCodeSnapshot::consecutivePositions(int16_t first) {
  ReadPositions positions{};
  for (int row = 0; row < VatCodeRowCount; ++row) positions[size_t(row)] = int16_t(first + row);
  return positions;
}

VatCodeSnapshot::ReadPositions VatCodeSnapshot::salesRegisterPositions() {
  ReadPositions positions = consecutivePositions(777);
  positions[4] = 7811;
  return positions;
}

std::optional<VatCodeSnapshot> VatCodeSnapshot::read(const ReadPositions& positions) {
  std::array<VatRow, VatCodeRowCount> rows;
  for (int row = 0; row < VatCodeRowCount; ++row) {
    const Read<VatCodeRecord> read = readVatCodeRowOutcome(row, positions[size_t(row)]);
    // A missing row keeps its default, empty VatRow and reading goes on; another failed status
    // drops the whole snapshot.
    if (read.status() == isam::NotFound) continue;
    if (!read) return std::nullopt;
    const VatCodeRecord& record = read.record();
    if (record.VatCode.isEmpty()) continue;
    rows[size_t(row)] = {record.VatCode, record.VatRate, record.NonDeductiblePercent, record.VatDescription};
  }
  return VatCodeSnapshot(rows);
}

std::optional<int> VatCodeSnapshot::rowOf(const QString& journalCode) const {
  if (journalCode.isEmpty()) return std::nullopt;
  for (int row = 0; row < VatCodeRowCount; ++row)
    if (rows_[size_t(row)].matches(journalCode)) return row;
  return std::nullopt;
}

} // namespace zenfo
