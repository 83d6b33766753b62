#include "startup/company_choice.h"

#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/record_images.h"

namespace zenfo {

namespace {

const std::string VersionCounter = "versione";
constexpr int CompanyNameIndex = 1;

// Whether the last ReadDataVersion found the counter, so its number can be written back.
bool versionCounterRead = false;

} // namespace

bool IsCurrentDataVersion(const QString& version) {
  if (version.isEmpty()) return false;
  const QChar first = version.front();
  const int value = first >= u'0' && first <= u'9' ? first.unicode() - u'0' : 0;
  return value >= 9;
}

QStringList CompanyNamesInOrder() {
  QStringList names;
  if (VmxBOF(CompanyFile, CompanyNameIndex) != 0) return names;
  isam::Record values;
  std::string indexValue, key;
  while (VmxGet(CompanyFile, CompanyNameIndex, isam::Next, {}, indexValue, key, values) == 0) {
    if (!CompanyRecord::fromRecord(values, CompanyReadRecord)) break;
    if (!CompanyReadRecord.CompanyName.isEmpty()) names << CompanyReadRecord.CompanyName;
  }
  return names;
}

std::optional<QString> ReadCompanyByName(const QString& name) {
  isam::Record values;
  std::string indexValue, key;
  IsamStatus = VmxGet(CompanyFile, CompanyNameIndex, isam::Find, name.toStdString(), indexValue, key, values);
  if (IsamStatus == 0 && !CompanyRecord::fromRecord(values, CompanyReadRecord)) IsamStatus = isam::Corrupt;
  if (IsamStatus != 0) return std::nullopt;
  return QString::fromStdString(key);
}

bool IsYearText(const QString& year) {
  if (year.size() != 4) return false;
  for (const QChar c : year)
    if (c < u'0' || c > u'9') return false;
  return true;
}

bool YearFileExists(const QString& year, const QString& company) {
  int32_t handle = 0;
  if (VmxOpen(DataFileNameFor(DataPath, year, company, "ct").toStdString(), 0, 3, handle, DataFilePassword()) != 0)
    return false;
  VmxClose(handle);
  return true;
}

QStringList YearsWithYearFile(const QString& company) {
  QStringList years;
  for (int year = FirstListedYear; year <= LastListedYear; ++year) {
    const QString text = QString::number(year);
    if (YearFileExists(text, company)) years << text;
  }
  return years;
}

int PreselectedYear(const QStringList& years, int calendarYear) {
  const qsizetype calendar = years.indexOf(QString::number(calendarYear));
  return int(calendar >= 0 ? calendar : years.size() - 1);
}

void SetWorkingContext(const QString& company, const QString& year) {
  CompanyCode = company;
  WorkYear = year;
  YearDateMask = QStringLiteral("__/__/") + year;
  YearStartText = QStringLiteral("01/01/") + year;
  CompanyName = CompanyReadRecord.CompanyName;
  CompanyAddress = CompanyReadRecord.CompanyAddress;
  CompanyCity = CompanyReadRecord.CompanyCity;
  CompanyVatNumber = CompanyReadRecord.CompanyVatNumber;
}

void CloseYearFilesQuietly() {
  for (int32_t* handle : {&CounterFile, &YearStatusFile, &AccountFile}) {
    if (*handle) VmxClose(*handle);
    *handle = 0;
  }
}

QString ReadDataVersion() {
  CounterReadRecord.CounterText.clear();
  isam::Record values;
  std::string indexValue, key;
  IsamStatus = VmxGet(CounterFile, 0, isam::Find, VersionCounter, indexValue, key, values);
  versionCounterRead = IsamStatus == 0 && CounterRecord::fromRecord(values, CounterReadRecord);
  return versionCounterRead ? CounterReadRecord.CounterText : QString();
}

void StoreDataVersion() {
  ClearCounterWriteRecord();
  if (versionCounterRead) CopyCounterValue();
  CounterWriteRecord.CounterText = CurrentDataVersion;
  IsamStatus = VmxPut(CounterFile, VersionCounter, CounterWriteRecord.toRecord(), isam::InsertOrReplace);
}

void CloseYearFiles() {
  CloseDataFile("pc", AccountFile, 106);
  CloseDataFile("pr", CounterFile, 107);
  CloseDataFile("ct", YearStatusFile, 108);
}

} // namespace zenfo
