#include "archives/company_slots.h"

#include "archives/program_file_names.h"
#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/record_images.h"

namespace zenfo {

namespace {

// Reads the next record of CompanyFile on `index` into CompanyReadRecord; false at the end.
bool readNext(int index, QString& code) {
  isam::Record values;
  std::string key2, key3;
  IsamStatus = VmxGet(CompanyFile, index, isam::Next, {}, key2, key3, values);
  if (IsamStatus != 0) return false;
  CompanyRecord record;
  if (!CompanyRecord::fromRecord(values, record)) return false;
  CompanyReadRecord = record;
  code = QString::fromStdString(key3);
  return true;
}

bool findInto(int index, const QString& key, QString& code) {
  isam::Record values;
  std::string key2, key3;
  IsamStatus = VmxGet(CompanyFile, index, isam::Find, key.toStdString(), key2, key3, values);
  CompanyRecord record;
  if (IsamStatus != 0 || !CompanyRecord::fromRecord(values, record)) return false;
  CompanyReadRecord = record;
  code = QString::fromStdString(key3);
  return true;
}

} // namespace

bool IsNeverUsedSlot(const CompanyRecord& record) { return record.CompanyName.isEmpty() && record.SlotUsed == 0; }
bool IsFreeSlot(const CompanyRecord& record) { return record.CompanyName.isEmpty(); }

QString FindCompanyByName(const QString& name) {
  QString code;
  return findInto(1, name, code) ? code : QString();
}

void ReadCompanyInUseBack() {
  QString code;
  findInto(0, CompanyCode, code);
}

namespace {

QStringList companyNamesBut(const QString& exceptCode) {
  QStringList names;
  IsamStatus = VmxBOF(CompanyFile, 1);
  QString code;
  while (readNext(1, code))
    if (code != exceptCode && !IsFreeSlot(CompanyReadRecord)) names << CompanyReadRecord.CompanyName;
  return names;
}

} // namespace

QStringList OtherCompanyNames() { return companyNamesBut(CompanyCode); }

QStringList CompanyNames() { return companyNamesBut(QString()); }

SlotChoice ChooseFreeCompanySlot(bool countSecondPass) {
  SlotChoice choice;
  QString code;
  const QStringList onDisk = CompanyCodesOnDisk(DataPath);
  const auto takenOnDisk = [&onDisk](const QString& code) { return onDisk.contains(code.toUpper()); };
  VmxBOF(CompanyFile, 0);
  while (readNext(0, code)) {
    ++choice.count;
    if (IsNeverUsedSlot(CompanyReadRecord) && !takenOnDisk(code)) {
      choice.code = code;
      return choice;
    }
  }
  VmxBOF(CompanyFile, 0);
  while (readNext(0, code)) {
    if (countSecondPass) ++choice.count;
    if (IsFreeSlot(CompanyReadRecord) && !takenOnDisk(code)) {
      choice.code = code;
      return choice;
    }
  }
  return choice;
}

QStringList OrphanedCompanyCodes() {
  QStringList orphans = CompanyCodesOnDisk(DataPath);
  QString code;
  VmxBOF(CompanyFile, 0);
  while (readNext(0, code))
    if (!IsFreeSlot(CompanyReadRecord)) orphans.removeAll(code.toUpper());
  ReadCompanyInUseBack();
  return orphans;
}

bool WriteNewCompanyRecord(const QString& code, const CompanyRecord& data) {
  ClearCompanyWriteRecord();
  CompanyWriteRecord.CompanyName = data.CompanyName;
  CompanyWriteRecord.CompanyAddress = data.CompanyAddress;
  CompanyWriteRecord.CompanyCity = data.CompanyCity;
  CompanyWriteRecord.CompanyVatNumber = data.CompanyVatNumber;
  CompanyWriteRecord.SlotUsed = 1;
  CompanyWriteRecord.SlotActive = 1;
  IsamStatus = VmxPut(CompanyFile, code.toStdString(), CompanyWriteRecord.toRecord(), isam::Rewrite);
  ReportArchiveError(OpWrite, 3, 654);
  return IsamStatus == 0;
}

} // namespace zenfo
