// What the company and working-year choice (SCELTA) reads and sets, apart from its window: the
// companies in name order, the years a company has, the working context of the chosen
// company-year and its data version.
#pragma once

#include "common/records/company_records.h"
#include "common/records/table.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zenfo {

// The data version "OK" stores in counter "versione" of "pr".
inline const QString CurrentDataVersion = QStringLiteral("9.0.12");

// Whether a data version is of the current layout: its first character is the digit 9. Any
// other start, an empty text and a missing counter mean data written before version 9.
bool isCurrentDataVersion(const QString& version);

// The names of the companies in "dataz" (open), in the order a reader expects of names. Free
// slots, whose name is empty, are left out. A file that could not be read to the end is reported
// and lists nothing: a short list would hide companies that exist.
QStringList companyNamesInOrder();

// The company named `name`, read by the name index: its code (the key) and record, or the
// status saying why there is none. The company in use is left as it is (browsing the list
// changes nothing). Nothing is reported.
Read<CompanyRecord> readCompanyByName(const QString& name);

// A working year as the data files name it: four digits.
bool isYearText(const QString& year);

// Whether the year-status file "ct" of `company` and `year` opens. Nothing is reported.
bool yearFileExists(const QString& year, const QString& company);

// The working years (FirstWorkingYear to LastWorkingYear, file_set.h) whose "ct" exists, ascending.
QStringList yearsWithYearFile(const QString& company);

// Which year the list preselects: the calendar year when listed, else the last; -1 for none.
int preselectedYear(const QStringList& years, int calendarYear);

// The data version of the company-year (counter "versione" of the counters file, which must be
// open): its text, empty when the counter is missing. A counter that cannot be read gives nothing:
// the version is unknown, neither old nor current; the failed read is reported (ReportArchiveError,
// position 1303).
[[nodiscard]] std::optional<QString> readDataVersion();

// Stores CurrentDataVersion as the text of counter "versione", keeping the counter's number: the
// write's status, 0 when stored. A counter that cannot be read is not written over (its read's
// failure is reported and the status is not 0); a failed write is reported (position 1306).
isam::Status storeDataVersion();

// "Scelta azienda" from the menu, before the choice shows again: closes the accounts ("pc"),
// counters ("pr") and year-status ("ct") files in that order, reporting each close
// (ReportArchiveError, operation 3, archives 1, 4, 2, positions 106, 107, 108). A failed close is
// only reported: the next close and the choice still follow. The companies and VAT-code files
// stay open.
void closeYearFiles();

} // namespace zenfo
