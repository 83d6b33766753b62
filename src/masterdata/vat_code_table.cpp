#include "masterdata/vat_code_table.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/numbers.h"
#include "common/own_changes.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "common/working_context.h"

#include <vector>

namespace zenfo {

namespace {

constexpr int16_t FirstWritePosition = 139;
constexpr double MaxVatRate = 99.99;

Table<VatCodeRecord> vatCodes() { return workingContext().table<VatCodeRecord>(); }

VatCodeRow rowOf(const VatCodeRecord& record) {
  // A row not in use stays empty, whatever else its record holds.
  if (record.VatCode.isEmpty()) return {};
  return {record.VatCode, vatRateText(record.VatRate), record.NonDeductiblePercent == NonDeductibleMark,
          record.VatDescription};
}

} // namespace

Read<VatCodeRecord> readVatCodeRowOutcome(int row, int16_t position) {
  Read<VatCodeRecord> read = vatCodes().find(vatCodeRowKey(row));
  ReportArchiveError(read.status(), OpRead, VatCodesArchive, position);
  return read;
}

std::optional<VatCodeRows> readVatCodeRows(int16_t firstPosition) {
  VatCodeRows rows;
  for (int row = 0; row < VatCodeRowCount; ++row) {
    const Read<VatCodeRecord> read = readVatCodeRowOutcome(row, int16_t(firstPosition + row));
    if (read) {
      rows[size_t(row)] = rowOf(read.record());
    } else if (read.status() != isam::NotFound) {
      // An unreadable row shown empty would offer its code as free to take.
      return std::nullopt;
    }
  }
  return rows;
}

bool sameVatCode(const QString& a, const QString& b) { return a.toUpper() == b.toUpper(); }

VatCodeLookup findVatCodeRecord(const QString& code) {
  if (code.isEmpty()) return {};
  const Table<VatCodeRecord> codes = vatCodes();
  // The code as typed is the common case and costs one find; another letter case takes a look
  // at the 25 rows.
  const Read<VatCodeRecord> exact = codes.findBy<&VatCodeRecord::VatCode>(code);
  if (exact && exact.record().VatCode == code) return {isam::Ok, exact.record()};
  if (!exact && exact.status() != isam::NotFound) return {exact.status(), std::nullopt};
  std::optional<VatCodeRecord> found;
  const isam::Status status = codes.scan(Table<VatCodeRecord>::primary, std::nullopt, std::nullopt, Direction::Forward,
                                    [&](const Read<VatCodeRecord>& row) {
                                      if (!row.record().VatCode.isEmpty() && sameVatCode(row.record().VatCode, code))
                                        found = row.record();
                                      return !found;
                                    });
  // A row found before a failure is the code all the same.
  if (found) return {isam::Ok, found};
  return {status == isam::Ok ? isam::Status(isam::NotFound) : status, std::nullopt};
}

std::optional<RepeatedVatCode> findRepeatedVatCode(const VatCodeRows& rows) {
  for (int row = 0; row < VatCodeRowCount; ++row) {
    const QString& code = rows[row].code;
    if (code.isEmpty()) continue;
    int count = 0;
    for (const VatCodeRow& other : rows)
      if (sameVatCode(other.code, code)) ++count;
    if (count > 1) return RepeatedVatCode{row, count};
  }
  return std::nullopt;
}

std::optional<double> parseVatRate(const QString& text) {
  if (text.trimmed().isEmpty()) return 0.0;
  Currency rate;
  if (!parseAmount(text, rate)) return std::nullopt;
  const double value = rate.toDouble();
  if (value < 0 || value > MaxVatRate) return std::nullopt;
  return value;
}

QString vatRateText(double rate) { return numberText(rate).trimmed().replace(u'.', u','); }

namespace {

// The rows as the file holds them now, read through the save's own unit; the status of the first
// read that failed otherwise (a row missing is an empty row).
isam::Status storedVatCodeRows(const Table<VatCodeRecord>& codes, VatCodeRows& rows, int& failedRow) {
  for (int row = 0; row < VatCodeRowCount; ++row) {
    const Read<VatCodeRecord> read = codes.find(vatCodeRowKey(row));
    if (read.status() == isam::NotFound) {
      rows[size_t(row)] = {};
      continue;
    }
    if (!read) {
      failedRow = row;
      return read.status();
    }
    rows[size_t(row)] = rowOf(read.record());
  }
  return isam::Ok;
}

[[nodiscard]]
std::optional<Outcome> vatCodeRowsRefusal(const VatCodeRows& rows, std::array<double, VatCodeRowCount>& rates) {
  if (const std::optional<RepeatedVatCode> repeated = findRepeatedVatCode(rows)) {
    // The count goes in as a number is turned into text, with the blank of its sign.
    return Outcome::refusal(QStringLiteral("Il codice ") + rows[repeated->row].code +
                                QStringLiteral(" è stato inserito ") + QStringLiteral(" ") +
                                QString::number(repeated->count) + QStringLiteral(" volte"),
                            ErrorTitle);
  }
  for (int row = 0; row < VatCodeRowCount; ++row) {
    const std::optional<double> rate = parseVatRate(rows[row].rateText);
    if (!rate) {
      return Outcome::refusal(QStringLiteral("L'aliquota ") + rows[row].rateText + QStringLiteral(" non è valida"),
                              ErrorTitle, QStringLiteral("text2(%1)").arg(row));
    }
    rates[row] = *rate;
  }
  return std::nullopt;
}

// For each row to be written, the window's row it came from: the operator is pointed at the
// row where he typed, wherever the save put it.
using WindowRows = std::array<int, VatCodeRowCount>;

// A code the table does not hold yet is named by its description in the registers and the
// settlement: it comes with one. The rows the table holds keep theirs as they stand. Judged on
// the rows as they are to be written, another workstation's description included.
[[nodiscard]] std::optional<Outcome> newCodeWithoutDescription(const VatCodeRows& rows, const WindowRows& windowRows) {
  for (int row = 0; row < VatCodeRowCount; ++row) {
    const VatCodeRow& typed = rows[size_t(row)];
    if (typed.code.isEmpty() || !typed.description.trimmed().isEmpty()) continue;
    const VatCodeLookup held = findVatCodeRecord(typed.code);
    // A table that cannot be read cannot tell a new code: the save stops, saying why.
    if (held.failed()) {
      ReportArchiveError(held.status, OpRead, VatCodesArchive, int16_t(FirstWritePosition + row));
      return Outcome::failure();
    }
    if (held.record) continue;
    const int shown = windowRows[size_t(row)];
    return Outcome::refusal(QStringLiteral("Il codice ") + typed.code + QStringLiteral(" della riga ") +
                                QString::number(shown + 1) + QStringLiteral(" è nuovo e non ha la descrizione"),
                            ErrorTitle, QStringLiteral("Text4(%1)").arg(shown));
  }
  return std::nullopt;
}

[[nodiscard]] std::optional<int> rowHolding(const VatCodeRows& rows, const QString& code) {
  if (code.isEmpty()) return std::nullopt;
  for (int row = 0; row < VatCodeRowCount; ++row)
    if (sameVatCode(rows[size_t(row)].code, code)) return row;
  return std::nullopt;
}

// The window's changes laid over the table as it stands, row by row as the codes go, not slot by
// slot: a row is the row of its code. A row changed here belongs to the code it was read with:
// its changes (a new rate, a new code, the code emptied) go to the row that holds that code now;
// a code emptied elsewhere stays so, unless it was renamed here. A code new here joins the row
// holding the same code if another workstation added it too, else takes its own row when that is
// still free and otherwise the next free one, so a code added elsewhere in that row stays. A new
// code with no free row left is refused and nothing is written.
[[nodiscard]]
std::optional<Outcome> layOwnChanges(const VatCodeRows& loaded, const VatCodeRows& typed, const VatCodeRows& stored,
                                     VatCodeRows& rows, WindowRows& windowRows) {
  rows = stored;
  for (int row = 0; row < VatCodeRowCount; ++row) windowRows[size_t(row)] = row;
  std::vector<int> newHere;
  for (int row = 0; row < VatCodeRowCount; ++row) {
    const VatCodeRow& read = loaded[size_t(row)];
    const VatCodeRow& own = typed[size_t(row)];
    if (own == read) continue;
    if (const std::optional<int> now = rowHolding(stored, read.code)) {
      rows[size_t(*now)] = withOwnChanges(read, own, stored[size_t(*now)]);
      windowRows[size_t(*now)] = row;
    } else if (read.code.isEmpty() || !sameVatCode(own.code, read.code)) {
      newHere.push_back(row);
    }
  }
  std::vector<int> displaced;
  for (const int row : newHere) {
    const VatCodeRow& own = typed[size_t(row)];
    VatCodeRow& mine = rows[size_t(row)];
    if (own.code.isEmpty()) {
      // A row left without a code: what was typed in it counts only while the row is free.
      if (mine.code.isEmpty()) mine = withOwnChanges(loaded[size_t(row)], own, mine);
    } else if (const std::optional<int> same = rowHolding(rows, own.code)) {
      rows[size_t(*same)] = withOwnChanges(loaded[size_t(row)], own, rows[size_t(*same)]);
      windowRows[size_t(*same)] = row;
    } else if (mine.code.isEmpty()) {
      mine = own;
    } else {
      displaced.push_back(row);
    }
  }
  for (const int row : displaced) {
    std::optional<int> free;
    for (int step = 1; step < VatCodeRowCount && !free; ++step)
      if (const int next = (row + step) % VatCodeRowCount; rows[size_t(next)].code.isEmpty()) free = next;
    if (!free)
      return Outcome::refusal(QStringLiteral("Il codice ") + typed[size_t(row)].code + QStringLiteral(" della riga ") +
                                  QString::number(row + 1) + QStringLiteral(" non trova una riga libera nella tabella"),
                              ErrorTitle, QStringLiteral("Text1(%1)").arg(row));
    rows[size_t(*free)] = typed[size_t(row)];
    windowRows[size_t(*free)] = row;
  }
  return std::nullopt;
}

} // namespace

Outcome saveVatCodeRows(const VatCodeRows& loaded, const VatCodeRows& typed) {
  // Refused as typed before anything is read again: the operator's own mistakes come first.
  std::array<double, VatCodeRowCount> rates{};
  if (std::optional<Outcome> refusal = vatCodeRowsRefusal(typed, rates)) return *refusal;

  // All 25 rows or none: a table half written could leave a code twice or drop one the
  // journals still name. The rows are read again inside the unit, which keeps every other
  // writer out until it ends, so what is compared is what is overwritten.
  // The file stays as the program has it open: a save never opens it behind the window.
  const Table<VatCodeRecord> codes = workingContext().tableAsOpen<VatCodeRecord>();
  const QString what = QStringLiteral("La tabella dei codici iva");
  return saveOverChangesElsewhere(loaded, what, [&](const VatCodeRows& base) -> SaveAttempt<VatCodeRows> {
    WorkSession session;
    const isam::Status begun = session.begin(codes) ? isam::Status(isam::Ok) : session.status();
    ReportArchiveError(begun, OpWrite, VatCodesArchive, FirstWritePosition);
    if (begun != 0) return {Outcome::failure()};
    VatCodeRows stored;
    int failedRow = 0;
    if (const isam::Status status = storedVatCodeRows(codes, stored, failedRow); status != isam::Ok) {
      ReportArchiveError(status, OpRead, VatCodesArchive, int16_t(FirstWritePosition + failedRow));
      return {Outcome::failure()};
    }
    if (stored != base) return {std::nullopt, stored};
    VatCodeRows rows;
    WindowRows windowRows{};
    if (std::optional<Outcome> refusal = layOwnChanges(loaded, typed, stored, rows, windowRows)) return {*refusal};
    // Rows changed elsewhere may now clash with the ones changed here.
    if (std::optional<Outcome> refusal = vatCodeRowsRefusal(rows, rates)) return {*refusal};
    if (std::optional<Outcome> refusal = newCodeWithoutDescription(rows, windowRows)) return {*refusal};
    for (int row = 0; row < VatCodeRowCount; ++row) {
      VatCodeRecord code;
      code.VatCode = rows[row].code;
      code.VatRate = rates[row];
      code.NonDeductiblePercent = rows[row].nonDeductible ? NonDeductibleMark : 0;
      code.VatDescription = rows[row].description;
      const isam::Status status = codes.put(vatCodeRowKey(row), code, isam::InsertOrReplace);
      if (status != 0) {
        ReportArchiveError(status, OpWrite, VatCodesArchive, int16_t(FirstWritePosition + row));
        return {Outcome::failure()};
      }
    }
    if (!commitMade(session.commit(), OpWrite, VatCodesArchive, int16_t(FirstWritePosition + VatCodeRowCount - 1)))
      return {Outcome::failure()};
    if (const isam::Status status = codes.flush()) {
      ReportArchiveError(status, OpWrite, VatCodesArchive, int16_t(FirstWritePosition + VatCodeRowCount - 1));
      return {Outcome::failure()};
    }
    return {Outcome::success()};
  });
}

} // namespace zenfo
