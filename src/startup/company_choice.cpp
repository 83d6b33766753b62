#include "startup/company_choice.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/data_files.h"
#include "common/records/table.h"
#include "common/typed_text.h"
#include "common/working_context.h"

namespace zenfo {

namespace {

const std::string VersionCounter = "versione";
using Companies = Table<CompanyRecord>;
constexpr auto CompanyNameIndex = Companies::on<&CompanyRecord::CompanyName>;
// Where a list of companies that could not be read whole is reported.
constexpr int16_t CompanyListReadPosition = 1296;
// Where a data version that could not be read, or stored, is reported.
constexpr int16_t VersionReadPosition = 1303;
constexpr int16_t VersionWritePosition = 1306;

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
  std::vector<QString> names;
  const Table<CompanyRecord> file = companies();
  const isam::Status status = file.walk(CompanyNameIndex, Direction::Forward, [&](const Read<CompanyRecord>& company) {
    if (!company.record().CompanyName.isEmpty()) names.push_back(company.record().CompanyName);
    return true;
  });
  // The walk ends past the last name (1); a list cut short would hide companies that exist.
  if (status != isam::NotFound && !readFinished(status, file.archive(), CompanyListReadPosition)) return {};
  // As a reader orders names, not as the name index keeps them.
  sortByName(names, [](const QString& name) { return name; });
  return QStringList(names.begin(), names.end());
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
  for (int year = FirstWorkingYear; year <= LastWorkingYear; ++year) {
    const QString text = QString::number(year);
    if (yearFileExists(text, company)) years << text;
  }
  return years;
}

int preselectedYear(const QStringList& years, int calendarYear) {
  const qsizetype calendar = years.indexOf(QString::number(calendarYear));
  return int(calendar >= 0 ? calendar : years.size() - 1);
}

namespace {

// The counter "versione" into `counter`, a missing one as an empty record: 0 then; a read that
// failed is reported and its status returned.
isam::Status readVersionCounter(CounterRecord& counter) {
  const Table<CounterRecord> file = counters();
  const Read<CounterRecord> version = file.find(VersionCounter);
  if (version.status() == isam::NotFound) {
    counter = CounterRecord{};
    return isam::Ok;
  }
  ReportArchiveError(version.status(), OpRead, file.archive(), VersionReadPosition);
  return version.into(counter);
}

} // namespace

std::optional<QString> readDataVersion() {
  CounterRecord version;
  if (readVersionCounter(version) != isam::Ok) return std::nullopt;
  return version.CounterText;
}

isam::Status storeDataVersion() {
  // The counter keeps its number: one that cannot be read is not written over.
  CounterRecord stored;
  if (const isam::Status status = readVersionCounter(stored); status != isam::Ok) return status;
  stored.CounterText = CurrentDataVersion;
  const Table<CounterRecord> file = counters();
  const isam::Status status = file.put(VersionCounter, stored, isam::InsertOrReplace);
  ReportArchiveError(status, OpWrite, file.archive(), VersionWritePosition);
  return status;
}

void closeYearFiles() {
  workingContext().close<AccountRecord>(106);
  workingContext().close<CounterRecord>(107);
  workingContext().close<YearStatusRecord>(108);
}

} // namespace zenfo
