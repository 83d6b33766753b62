#include "archives/backup_year_sets.h"

#include "archives/company_slots.h"
#include "archives/program_file_names.h"
#include "common/records/company_records.h"
#include "common/records/data_files.h"
#include "common/records/table.h"

namespace zenfo {

namespace {

bool isDatabaseName(const QString& name) { return name.endsWith(QLatin1String(".ISD"), Qt::CaseInsensitive); }

// The company-years among `names` whose "ct" and "pr" databases are both there, and those with any
// database at all.
void gatherYears(const QStringList& names, QSet<QString>& whole, QSet<QString>& withDataFiles) {
  QSet<QString> yearStatus;
  QSet<QString> counters;
  for (const QString& name : names) {
    const ProgramFileName file = parseProgramFileName(name);
    if (file.kind != ProgramFileKind::KeyedFile || file.year.isEmpty() || !isDatabaseName(name)) continue;
    const QString companyYear = companyYearOfFile(name);
    withDataFiles.insert(companyYear);
    if (file.prefix.compare(QLatin1String("ct"), Qt::CaseInsensitive) == 0) yearStatus.insert(companyYear);
    if (file.prefix.compare(QLatin1String("pr"), Qt::CaseInsensitive) == 0) counters.insert(companyYear);
  }
  for (const QString& companyYear : yearStatus)
    if (counters.contains(companyYear)) whole.insert(companyYear);
}

} // namespace

QString companyYearOfFile(const QString& name) {
  const ProgramFileName file = parseProgramFileName(name);
  return file.year.isEmpty() ? QString() : file.year + file.company.toUpper();
}

YearSets::YearSets(const QStringList& dataFiles, const QStringList& inPlace) {
  QSet<QString> inPlaceWithData;
  gatherYears(inPlace, wholeInPlace_, inPlaceWithData);
  for (const QString& name : inPlace)
    if (const QString company = parseProgramFileName(name).company.toUpper(); !company.isEmpty())
      companiesInPlace_.insert(company);
  // Whole once restored: the year's "ct" from the archive and its "pr" in place is a set too.
  gatherYears(dataFiles + inPlace, whole_, withDataFiles_);
}

bool YearSets::isWhole(const QString& companyYear) const { return whole_.contains(companyYear); }

bool YearSets::hasDataFiles(const QString& companyYear) const { return withDataFiles_.contains(companyYear); }

bool YearSets::isWholeInPlace(const QString& companyYear) const { return wholeInPlace_.contains(companyYear); }

bool YearSets::hasFilesInPlace(const QString& company) const { return companiesInPlace_.contains(company); }

int16_t listedCompanies(const QString& logicalName, QSet<QString>& codes) {
  int32_t handle = 0;
  if (const int16_t opened = datafiles::open(logicalName, handle); opened != isam::Ok) return opened;
  const Table<CompanyRecord> companies("dataz", handle);
  const int16_t walked = companies.walk(Table<CompanyRecord>::primary, Direction::Forward, [&](const Read<CompanyRecord>& read) {
    if (!isFreeSlot(read.record())) codes.insert(read.key.trimmed().toUpper());
    return true;
  });
  datafiles::close(handle);
  return walked == isam::NotFound ? int16_t(isam::Ok) : walked;
}

} // namespace zenfo
