#include "archives/company_data.h"

#include "archives/company_label.h"
#include "archives/company_vat_number.h"
#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/globals.h"

namespace zenfo {

namespace {

constexpr int16_t kCompanies = 3;

// Whether another company has the name; the lookup reads into a record of its own, so that
// CompanyReadRecord keeps the company in use.
bool nameTakenByAnother(const QString& name) {
  isam::Record values;
  std::string key2, key3;
  return VmxGet(CompanyFile, 1, isam::Find, name.toStdString(), key2, key3, values) == 0 &&
         QString::fromStdString(key3) != CompanyCode;
}

} // namespace

CompanyDataInput companyDataFor(const CompanyRecord& company) {
  return {company.CompanyName, company.CompanyAddress, company.CompanyCity, company.CompanyVatNumber};
}

CompanyRecord LoadCompanyData() {
  isam::Record values;
  std::string key2, key3;
  IsamStatus = VmxGet(CompanyFile, 0, isam::Find, CompanyCode.toStdString(), key2, key3, values);
  ReportArchiveError(OpRead, kCompanies, 446);
  if (IsamStatus == 0) CompanyRecord::fromRecord(values, CompanyReadRecord);
  return CompanyReadRecord;
}

Outcome SaveCompanyData(const CompanyDataInput& input, const CompanyRecord& asOpened) {
  if (input.name.trimmed().isEmpty())
    return Outcome::refusal(QStringLiteral("La ragione sociale non è stata inserita"), QStringLiteral("Errore"), QStringLiteral("text1"));
  if (nameTakenByAnother(input.name))
    return Outcome::refusal(QStringLiteral("Ragione sociale già registrata"), QStringLiteral("Errore"));
  if (!IsCompanyVatNumberAcceptable(input.vatNumber)) return VatNumberRefusal(QStringLiteral("Text4"));

  CompanyRecord record = asOpened;
  record.CompanyName = input.name;
  record.CompanyAddress = input.address;
  record.CompanyCity = input.city;
  record.CompanyVatNumber = input.vatNumber;
  CompanyWriteRecord = record;
  IsamStatus = VmxPut(CompanyFile, CompanyCode.toStdString(), CompanyWriteRecord.toRecord(), isam::Rewrite);
  ReportArchiveError(OpWrite, kCompanies, 445);
  if (IsamStatus != 0) return Outcome::failure();

  CompanyReadRecord = record;
  CompanyName = record.CompanyName;
  CompanyAddress = record.CompanyAddress;
  CompanyCity = record.CompanyCity;
  CompanyVatNumber = record.CompanyVatNumber;
  ShowCompanyLabel(record.CompanyName);
  return Outcome::finished();
}

} // namespace zenfo
