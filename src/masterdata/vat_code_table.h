// The VAT code table "civa": 25 fixed rows shared by every company, keyed "0" and "01" to "24",
// read through the working context's "civa" (open from start-up). The registration window
// writes all 25 rows at once; no two rows may hold the same code, letter case aside, while any
// number of rows may be empty. Codes are taken exactly as typed, so "22" and "22 " are two codes.
#pragma once

#include "common/records/coding_records.h"
#include "common/records/table.h"
#include "common/forms/outcome.h"

#include <QString>
#include <array>
#include <optional>

namespace zenfo {

inline constexpr int16_t VatCodesArchive = 9;
inline constexpr int NonDeductibleMark = 100;

// One row as the registration window holds it.
struct VatCodeRow {
  QString code;
  QString rateText;  // as typed; empty counts as 0
  bool nonDeductible = false;
  QString description;
  bool operator==(const VatCodeRow&) const = default;
};
using VatCodeRows = std::array<VatCodeRow, VatCodeRowCount>;

// Reads row `row` and reports a failed read (operation 5, archive 9) at `position`: the read as
// it ended, for the callers that must tell a row the table lacks (1) from a read that failed.
Read<VatCodeRecord> readVatCodeRowOutcome(int row, int16_t position);

// The 25 rows as the windows show them: a row not in use, or one the table lacks, is empty. A
// row whose read failed ends the reading, reported: nothing.
[[nodiscard]] std::optional<VatCodeRows> readVatCodeRows(int16_t firstPosition);

// Whether two codes are one code of the table: equal letter case aside, blanks counting. Every
// look-up of a typed or stored code goes by it, as the table keeps its codes apart by it.
bool sameVatCode(const QString& a, const QString& b);

// A code looked up in the table: its row when found (status 0), none for an empty code or one the
// table does not hold (1), or the status of a read that failed, which is no answer about the code.
struct VatCodeLookup {
  isam::Status status = isam::NotFound;
  std::optional<VatCodeRecord> record;
  bool failed() const { return status != isam::Ok && status != isam::NotFound; }
};
// The row whose code is `code` by sameVatCode. A failed read is not reported: the caller reports
// it at its own position and stops, as it says what a code the table lacks lacks.
VatCodeLookup findVatCodeRecord(const QString& code);

// The first row, in row order, whose non-empty code other rows repeat (letter case aside), and
// how many rows hold it.
struct RepeatedVatCode {
  int row = 0;
  int count = 0;
};
[[nodiscard]] std::optional<RepeatedVatCode> findRepeatedVatCode(const VatCodeRows& rows);

// A rate as typed: digits with at most one decimal comma (or point), 0 to 99.99; empty is 0.
[[nodiscard]] std::optional<double> parseVatRate(const QString& text);

// A rate as the windows show it: a plain Italian number, no fixed decimals ("22", "0", "4,5").
QString vatRateText(double rate);

// Writes the rows the window changed from `loaded` (as it read them) to `typed`, over the table
// as it stands: a table saved elsewhere since it was read is told and the operator asked first
// (confirmSaveOverChangesElsewhere), "NO" writing nothing. Rows are laid over it by their code,
// never slot by slot: the changes to a code go to the row that holds it now, and a code new here
// whose row another workstation has filled goes into the next free row ("Il codice X1 della riga
// 6 non trova una riga libera nella tabella" when there is none). Refuses a repeated code ("Il codice 22
// è stato inserito  3 volte"), a rate that is no number between 0 and 99, or a code the table
// does not hold yet typed without a description ("Il codice zz9 della riga 7 è nuovo e non ha la
// descrizione", rows counted from 1 as the window shows them), as typed or once laid over the
// other workstation's rows; a refusal writes nothing. The rows go in as one unit: when
// one cannot be read again or written the failure is reported (operation 5 or 4, archive 9,
// position 139 + row) and the table stays as it was.
Outcome saveVatCodeRows(const VatCodeRows& loaded, const VatCodeRows& typed);

} // namespace zenfo
