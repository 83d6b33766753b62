#include "masterdata/vat_code_table.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/numbers.h"
#include "common/record_images.h"

namespace zenfo {

namespace {

const QString ErrorTitle = QStringLiteral("Errore");
constexpr int16_t FirstWritePosition = 139;
constexpr double MaxVatRate = 99.99;

} // namespace

std::optional<VatCodeRecord> readVatCodeRow(int row, int16_t firstPosition) {
  std::string indexValue, primaryKey;
  isam::Record values;
  IsamStatus = VmxGet(VatCodeFile, 0, isam::Find, VatCodeRowKey(row), indexValue, primaryKey, values);
  if (IsamStatus == 0 && !VatCodeRecord::fromRecord(values, VatCodeReadRecord)) IsamStatus = isam::Corrupt;
  ReportArchiveError(OpRead, VatCodesArchive, int16_t(firstPosition + row));
  if (IsamStatus != 0) return std::nullopt;
  return VatCodeReadRecord;
}

VatCodeRows readVatCodeRows(int16_t firstPosition) {
  VatCodeRows rows;
  for (int row = 0; row < VatCodeRowCount; ++row) {
    const std::optional<VatCodeRecord> record = readVatCodeRow(row, firstPosition);
    // A row not in use stays empty, whatever else its record holds.
    if (!record || record->VatCode.isEmpty()) continue;
    rows[size_t(row)] = {record->VatCode, vatRateText(record->VatRate), record->NonDeductiblePercent == NonDeductibleMark,
                         record->VatDescription};
  }
  return rows;
}

std::optional<RepeatedVatCode> findRepeatedVatCode(const VatCodeRows& rows) {
  for (int row = 0; row < VatCodeRowCount; ++row) {
    const QString& code = rows[row].code;
    if (code.isEmpty()) continue;
    int count = 0;
    for (const VatCodeRow& other : rows)
      if (other.code.toUpper() == code.toUpper()) ++count;
    if (count > 1) return RepeatedVatCode{row, count};
  }
  return std::nullopt;
}

std::optional<double> parseVatRate(const QString& text) {
  if (text.trimmed().isEmpty()) return 0.0;
  Currency rate;
  if (!ParseAmount(text, rate)) return std::nullopt;
  const double value = rate.toDouble();
  if (value < 0 || value > MaxVatRate) return std::nullopt;
  return value;
}

QString vatRateText(double rate) { return numberText(rate).trimmed().replace(u'.', u','); }

Outcome saveVatCodeRows(const VatCodeRows& rows) {
  if (const std::optional<RepeatedVatCode> repeated = findRepeatedVatCode(rows)) {
    // The count goes in as a number is turned into text, with the blank of its sign.
    return Outcome::refusal(QStringLiteral("Il codice ") + rows[repeated->row].code +
                                QStringLiteral(" è stato inserito ") + QStringLiteral(" ") +
                                QString::number(repeated->count) + QStringLiteral(" volte"),
                            ErrorTitle);
  }
  std::array<double, VatCodeRowCount> rates{};
  for (int row = 0; row < VatCodeRowCount; ++row) {
    const std::optional<double> rate = parseVatRate(rows[row].rateText);
    if (!rate) {
      return Outcome::refusal(QStringLiteral("L'aliquota ") + rows[row].rateText + QStringLiteral(" non è valida"),
                              ErrorTitle, QStringLiteral("text2(%1)").arg(row));
    }
    rates[row] = *rate;
  }

  // All 25 rows or none: a table half written could leave a code twice or drop one the
  // journals still name.
  IsamStatus = isam::BeginTransaction(VatCodeFile);
  ReportArchiveError(OpWrite, VatCodesArchive, FirstWritePosition);
  if (IsamStatus != 0) return Outcome::failure();
  for (int row = 0; row < VatCodeRowCount; ++row) {
    ClearVatCodeWriteRecord();
    VatCodeWriteRecord.VatCode = rows[row].code;
    VatCodeWriteRecord.VatRate = rates[row];
    VatCodeWriteRecord.NonDeductiblePercent = rows[row].nonDeductible ? NonDeductibleMark : 0;
    VatCodeWriteRecord.VatDescription = rows[row].description;
    IsamStatus = VmxPut(VatCodeFile, VatCodeRowKey(row), VatCodeWriteRecord.toRecord(), isam::InsertOrReplace);
    if (IsamStatus != 0) {
      const int16_t status = IsamStatus;
      isam::RollbackTransaction(VatCodeFile);
      IsamStatus = status;
      ReportArchiveError(OpWrite, VatCodesArchive, int16_t(FirstWritePosition + row));
      return Outcome::failure();
    }
  }
  IsamStatus = isam::CommitTransaction(VatCodeFile);
  if (IsamStatus != 0) {
    const int16_t status = IsamStatus;
    isam::RollbackTransaction(VatCodeFile);
    IsamStatus = status;
    ReportArchiveError(OpWrite, VatCodesArchive, int16_t(FirstWritePosition + VatCodeRowCount - 1));
    return Outcome::failure();
  }
  IsamStatus = VmxFlush(VatCodeFile);
  return Outcome::success();
}

} // namespace zenfo
