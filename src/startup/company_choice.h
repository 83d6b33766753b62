// What the company and working-year choice (SCELTA) reads and sets, apart from its window: the
// companies in name order, the years a company has, the working context of the chosen
// company-year and its data version.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zenfo {

// The years the choice lists, when their year-status file "ct" exists.
inline constexpr int FirstListedYear = 1990;
inline constexpr int LastListedYear = 2050;

// The data version "OK" stores in counter "versione" of "pr".
inline const QString CurrentDataVersion = QStringLiteral("9.0.12");

// Whether a data version is of the current layout: its first character is the digit 9. Any
// other start, an empty text and a missing counter mean data written before version 9.
bool isCurrentDataVersion(const QString& version);

// The names of the companies in "dataz" (CompanyFile, open), walked by the name index. Free
// slots, whose name is empty, are left out. Statuses are not reported: a damaged file gives a
// short list.
QStringList companyNamesInOrder();

// Reads the company named `name` by the name index into CompanyReadRecord; its code, or nothing
// when there is none (`status`, when given, says why). Nothing is reported.
std::optional<QString> readCompanyByName(const QString& name, int16_t* status = nullptr);

// A working year as the data files name it: four digits.
bool isYearText(const QString& year);

// Whether the year-status file "ct" of `company` and `year` opens. Nothing is reported.
bool yearFileExists(const QString& year, const QString& company);

// The years FirstListedYear to LastListedYear whose "ct" exists, ascending.
QStringList yearsWithYearFile(const QString& company);

// Which year the list preselects: the calendar year when listed, else the last; -1 for none.
int preselectedYear(const QStringList& years, int calendarYear);

// Makes `company` and `year` the working context: CompanyCode, WorkYear, YearDateMask and
// YearStartText. The company's record is the context's own (CompanyReadRecord), read in by the
// choice before this is called.
void setWorkingContext(const QString& company, const QString& year);

// Closes whatever is still open of the counters, year-status and accounts files of the last
// company-year, without reports: the choice works on the new one from a clean state.
void closeYearFilesQuietly();

// The data version of the company-year (counter "versione" of the counters file, which must be open): its text,
// empty when the counter is missing or unreadable. Not reported.
QString readDataVersion();

// Stores CurrentDataVersion as the text of counter "versione", keeping the counter's number. Not
// reported.
void storeDataVersion();

// "Scelta azienda" from the menu, before the choice shows again: closes the accounts ("pc"),
// counters ("pr") and year-status ("ct") files in that order, reporting each close
// (ReportArchiveError, operation 3, archives 1, 4, 2, positions 106, 107, 108). A failed close is
// only reported: the next close and the choice still follow. The companies and VAT-code files
// stay open.
void closeYearFiles();

} // namespace zenfo
