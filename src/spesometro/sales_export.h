// The sales to private customers: every line of the year's sales journal whose customer has a
// fiscal code and no VAT number, as a row of date, number, fiscal code, amount with VAT and
// name; printed through the preview or written to a fixed-column or a semicolon-separated file
// in the data directory's "Temp" folder.
#pragma once

#include "common/currency.h"
#include "common/forms/outcome.h"
#include "common/records/account_record.h"
#include "common/records/journal_records.h"
#include "common/report/report_lines.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace zenfo {

struct SalesExportRow {
  QString date;        // the document date as stored
  QString number;      // the document number as a whole number ("00012" -> "12")
  QString fiscalCode;  // as stored
  Currency amount;     // taxable amount plus VAT of the line
  QString name;        // the customer's name as stored
  bool operator==(const SalesExportRow&) const = default;
};

// The row a journal line gives, or nothing when its customer does not qualify: an account that
// exists, a fiscal code that is not the empty text (blanks count as a code) and a VAT number that
// is empty once trimmed.
[[nodiscard]]
std::optional<SalesExportRow> salesExportRow(const SalesJournalRecord& line, const AccountRecord* account);

// A document number read as a number: its leading digits without leading zeros; "0" for a
// text that does not begin with a digit.
QString leadingNumberText(const QString& text);

// An amount with two decimals after a comma, no thousands separator, a leading minus.
QString salesExportAmount(Currency amount);

// "Data       Numero  Codice fiscale         Importo  Nominativo"
QString salesExportHeading();

// The 81-column line: date 11, number 8, fiscal code 16, amount right-aligned in 14 (a wider
// amount widens the line rather than lose digits), two blanks, name 30.
QString fixedLine(const SalesExportRow& row);

// The five values joined by ";"; a value holding ";" or a double quote goes between double
// quotes with its quotes doubled.
QString csvLine(const SalesExportRow& row);

// The print: an empty line, the company's name, an empty line, the heading, then the rows.
ReportLines composeSalesExportPrint(const QString& companyName, const std::vector<SalesExportRow>& rows);

enum class SalesExportFile { Text, Csv };

// The file's bytes in Windows-1252, every line ended by CR LF: the text file's heading and
// fixed lines, the semicolon-separated file's lines without heading.
QByteArray salesExportFileBytes(SalesExportFile kind, const std::vector<SalesExportRow>& rows);

// Where each file goes: the data directory's "Temp" folder.
QString salesExportFilePath(SalesExportFile kind);

// Every row of the working year's sales journal, walked on its document-number index (lines of
// one number in primary-key order), each customer read by key from the chart. Nothing when the
// journal cannot be opened or read: its open or the read reported that already.
[[nodiscard]] std::optional<std::vector<SalesExportRow>> readSalesExportRows();

// Writes the file whole, replacing an earlier one only once it is complete. The message of the
// run: where the file went; the refusal of a name the file cannot hold; or the failure's own
// description, the earlier file left as it was.
Outcome writeSalesExportFile(SalesExportFile kind, const std::vector<SalesExportRow>& rows);

} // namespace zenfo
