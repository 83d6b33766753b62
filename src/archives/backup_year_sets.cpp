/*
 * Groups data file names by company-year and tells whether a year has every file it must hold,
 * both as it stands in place and as a restore would leave it. The constructor fills the sets from
 * names alone, without opening a file, and the queries only look them up. Separately,
 * listedCompanies reads the codes in use from a company table.
 */
#include "archives/backup_year_sets.h"

#include "archives/company_slots.h"
#include "archives/program_file_names.h"
#include "common/records/company_records.h"
#include "common/records/data_files.h"
#include "common/records/table.h"
#include "common/working_context.h"

namespace zenfo {

namespace {

bool isDatabaseName(const QString& name) { return name.endsWith(QLatin1String(".ISD"), Qt::CaseInsensitive); }

// The data files (by lower-case prefix) of each company-year among `names`.
using FilesOfYears = QHash<QString, QSet<QString>>;
void gatherYears(const QStringList& names, FilesOfYears& years) {
  for (const QString& name : names) {
    const ProgramFileName file = parseProgramFileName(name);
    // Only a database counts towards a year: a map or journal without its ".ISD" leaves the file
    // missing.
    if (file.kind != ProgramFileKind::KeyedFile || file.year.isEmpty() || !isDatabaseName(name)) continue;
    years[companyYearOfFile(name)].insert(file.prefix.toLower());
  }
}

// The first file every year holds that `prefixes` lack; empty when they lack none.
QString firstMissing(const QSet<QString>& prefixes) {
  for (const std::string_view prefix : filesEveryYearHolds())
    if (const QString lower = QString::fromLatin1(prefix.data(), qsizetype(prefix.size())).toLower(); !prefixes.contains(lower))
      return lower;
  return QString();
}

} // namespace

// Year "2024" and company "ab" give the key "2024AB"; a name without a year gives an empty string.
QString companyYearOfFile(const QString& name) {
  const ProgramFileName file = parseProgramFileName(name);
  return file.year.isEmpty() ? QString() : file.year + file.company.toUpper();
}

YearSets::YearSets(const QStringList& dataFiles, const QStringList& inPlace) {
  gatherYears(inPlace, inPlace_);
  // Any name that carries a company counts here, even one without a year or that is not a
  // database.
  for (const QString& name : inPlace)
    if (const QString company = parseProgramFileName(name).company.toUpper(); !company.isEmpty())
      companiesInPlace_.insert(company);
  // Whole once restored: files from the archive beside the rest of the year in place are a set too.
  gatherYears(dataFiles + inPlace, restored_);
}

bool YearSets::isWhole(const QString& companyYear) const { return missingFile(companyYear).isEmpty(); }

// A company-year with no files at all yields an empty set, so the first required file is reported
// missing.
QString YearSets::missingFile(const QString& companyYear) const {
  const QString prefix = firstMissing(restored_.value(companyYear));
  return prefix.isEmpty() ? QString() : programDiskName(companyYear + prefix + QStringLiteral(".ISD"));
}

bool YearSets::hasDataFiles(const QString& companyYear) const { return restored_.contains(companyYear); }

bool YearSets::isWholeInPlace(const QString& companyYear) const {
  return inPlace_.contains(companyYear) && firstMissing(inPlace_.value(companyYear)).isEmpty();
}

// The code must come in upper case, as the constructor stored it.
bool YearSets::hasFilesInPlace(const QString& company) const { return companiesInPlace_.contains(company); }

// Codes are added to what the set already holds, and those read before a failure stay in it.
isam::Status listedCompanies(const QString& logicalName, QSet<QString>& codes) {
  int32_t handle = 0;
  if (const isam::Status opened = datafiles::open(logicalName, handle); opened != isam::Ok) return opened;
  const Table<CompanyRecord> companies("dataz", handle);
  const isam::Status walked = companies.walk(Table<CompanyRecord>::primary, Direction::Forward, [&](const Read<CompanyRecord>& read) {
    if (!isFreeSlot(read.record())) codes.insert(read.key.trimmed().toUpper());
    return true;
  });
  // NotFound only means the walk ran past the last record. The handle is closed even after a
  // failed walk.
  return isam::firstFailure(walked == isam::NotFound ? isam::Status(isam::Ok) : walked, datafiles::close(handle));
}

} // namespace zenfo
