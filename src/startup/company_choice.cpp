#include "startup/company_choice.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/data_files.h"
#include "common/records/table.h"
#include "common/working_context.h"

namespace zenfo {

namespace {

const std::string VersionCounter = "versione";
using Companies = Table<CompanyRecord>;
constexpr auto CompanyNameIndex = Companies::on<&CompanyRecord::CompanyName>;
// Where a list of companies that could not be read whole is reported.
constexpr int16_t CompanyListReadPosition = 1296;

Companies companies() { return workingContext().table<CompanyRecord>(); }
Table<CounterRecord> counters() { return workingContext().table<CounterRecord>(); }

} // namespace

bool isCurrentDataVersion(const QString& version) {
  if (version.isEmpty()) return false;
  const QChar first = version.front();
  const int value = first >= u'0' && first <= u'9' ? first.unicode() - u'0' : 0;
  return value >= 9;
}

QStringList companyNamesInOrder() {
  QStringList names;
  const Table<CompanyRecord> file = companies();
  const int16_t status = file.walk(CompanyNameIndex, Direction::Forward, [&](const Read<CompanyRecord>& company) {
    if (!company.record.CompanyName.isEmpty()) names << company.record.CompanyName;
    return true;
  });
  // The walk ends past the last name (1); a list cut short would hide companies that exist.
  if (status != isam::NotFound && !readFinished(status, file.archive(), CompanyListReadPosition)) return {};
  return names;
}

Read<CompanyRecord> readCompanyByName(const QString& name) { return companies().find(CompanyNameIndex, name); }

bool isYearText(const QString& year) {
  if (year.size() != 4) return false;
  for (const QChar c : year)
    if (c < u'0' || c > u'9') return false;
  return true;
}

bool yearFileExists(const QString& year, const QString& company) {
  return datafiles::opens(dataFileNameFor(DataPath, year, company, "ct"));
}

QStringList yearsWithYearFile(const QString& company) {
  QStringList years;
  for (int year = FirstListedYear; year <= LastListedYear; ++year) {
    const QString text = QString::number(year);
    if (yearFileExists(text, company)) years << text;
  }
  return years;
}

int preselectedYear(const QStringList& years, int calendarYear) {
  const qsizetype calendar = years.indexOf(QString::number(calendarYear));
  return int(calendar >= 0 ? calendar : years.size() - 1);
}

QString readDataVersion() {
  const Read<CounterRecord> version = counters().find(VersionCounter);
  return version.record.CounterText;
}

void storeDataVersion() {
  // The counter keeps its number; a missing or unreadable one is written from 0.
  CounterRecord stored;
  stored.CounterValue = counters().find(VersionCounter).record.CounterValue;
  stored.CounterText = CurrentDataVersion;
  counters().put(VersionCounter, stored, isam::InsertOrReplace);
}

void closeYearFiles() {
  workingContext().close<AccountRecord>(106);
  workingContext().close<CounterRecord>(107);
  workingContext().close<YearStatusRecord>(108);
}

} // namespace zenfo
