#include "archives/company_slots.h"

#include "archives/program_file_names.h"
#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/records/table.h"

namespace zenfo {

namespace {

using Companies = Table<CompanyRecord>;
constexpr auto NameIndex = Companies::on<&CompanyRecord::CompanyName>;

Companies companies() { return {"dataz", CompanyFile}; }

// A read into CompanyReadRecord and its key; false, the image untouched, when it failed. A
// record that cannot be read leaves IsamStatus 0, as the engine found it.
bool into(const Read<CompanyRecord>& read, QString& code) {
  IsamStatus = read.status == isam::Corrupt ? int16_t(isam::Ok) : read.status;
  if (!read) return false;
  CompanyReadRecord = read.record;
  code = read.key;
  return true;
}

// Reads the next record of CompanyFile on `index` into CompanyReadRecord; false at the end.
bool readNext(Companies::Index index, QString& code) { return into(companies().next(index), code); }

bool findInto(Companies::Index index, const QString& key, QString& code) {
  return into(companies().find(index, key), code);
}

} // namespace

bool isNeverUsedSlot(const CompanyRecord& record) { return record.CompanyName.isEmpty() && record.SlotUsed == 0; }
bool isFreeSlot(const CompanyRecord& record) { return record.CompanyName.isEmpty(); }

QString findCompanyByName(const QString& name) {
  QString code;
  return findInto(NameIndex, name, code) ? code : QString();
}

void readCompanyInUseBack() {
  QString code;
  findInto(Companies::primary, CompanyCode, code);
}

namespace {

QStringList companyNamesBut(const QString& exceptCode) {
  QStringList names;
  IsamStatus = companies().rewind(NameIndex);
  QString code;
  while (readNext(NameIndex, code))
    if (code != exceptCode && !isFreeSlot(CompanyReadRecord)) names << CompanyReadRecord.CompanyName;
  return names;
}

} // namespace

QStringList otherCompanyNames() { return companyNamesBut(CompanyCode); }

QStringList companyNames() { return companyNamesBut(QString()); }

SlotChoice chooseFreeCompanySlot(bool countSecondPass) {
  SlotChoice choice;
  QString code;
  const QStringList onDisk = companyCodesOnDisk(DataPath);
  const auto takenOnDisk = [&onDisk](const QString& code) { return onDisk.contains(code.toUpper()); };
  companies().rewind();
  while (readNext(Companies::primary, code)) {
    ++choice.count;
    if (isNeverUsedSlot(CompanyReadRecord) && !takenOnDisk(code)) {
      choice.code = code;
      return choice;
    }
  }
  companies().rewind();
  while (readNext(Companies::primary, code)) {
    if (countSecondPass) ++choice.count;
    if (isFreeSlot(CompanyReadRecord) && !takenOnDisk(code)) {
      choice.code = code;
      return choice;
    }
  }
  return choice;
}

QStringList orphanedCompanyCodes() {
  QStringList orphans = companyCodesOnDisk(DataPath);
  QString code;
  companies().rewind();
  while (readNext(Companies::primary, code))
    if (!isFreeSlot(CompanyReadRecord)) orphans.removeAll(code.toUpper());
  readCompanyInUseBack();
  return orphans;
}

bool writeNewCompanyRecord(const QString& code, const CompanyRecord& data) {
  CompanyRecord company;
  company.CompanyName = data.CompanyName;
  company.CompanyAddress = data.CompanyAddress;
  company.CompanyCity = data.CompanyCity;
  company.CompanyVatNumber = data.CompanyVatNumber;
  company.SlotUsed = 1;
  company.SlotActive = 1;
  IsamStatus = companies().put(code, company, isam::Rewrite);
  ReportArchiveError(IsamStatus, OpWrite, 3, 654);
  return IsamStatus == 0;
}

} // namespace zenfo
