#include "archives/company_data.h"

#include "archives/company_label.h"
#include "archives/company_vat_number.h"
#include "common/lookups/look_up.h"
#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/records/table.h"
#include "common/working_context.h"

namespace zenfo {

namespace {

constexpr int16_t kCompanyDataArchive = 3;

Table<CompanyRecord> companyTable() { return workingContext().table<CompanyRecord>(); }

// Whether another company has the name (Found), even on a record that cannot be decoded; Failed
// when the look-up could not be made (reported), as when another workstation kept the file busy.
// The find reads into a record of its own, so that CompanyReadRecord keeps the company in use.
Lookup nameTakenByAnother(const QString& name) {
  const Read<CompanyRecord> found = companyTable().find(Table<CompanyRecord>::on<&CompanyRecord::CompanyName>, name);
  if (found.status() == isam::Corrupt) return found.key != CompanyCode ? Lookup::Found : Lookup::NotFound;
  const Lookup taken = lookUp(found, kCompanyDataArchive, 444);
  return taken == Lookup::Found && found.key == CompanyCode ? Lookup::NotFound : taken;
}

} // namespace

CompanyDataInput companyDataFor(const CompanyRecord& company) {
  return {company.CompanyName, company.CompanyAddress, company.CompanyCity, company.CompanyVatNumber};
}

CompanyRecord loadCompanyData() {
  ReportArchiveError(companyTable().find(CompanyCode).into(workingContext().editCompany()), OpRead, kCompanyDataArchive, 446);
  return CompanyReadRecord;
}

Outcome saveCompanyData(const CompanyDataInput& input, const CompanyRecord& asOpened) {
  if (input.name.trimmed().isEmpty())
    return Outcome::refusal(QStringLiteral("La ragione sociale non è stata inserita"), QStringLiteral("Errore"), QStringLiteral("text1"));
  switch (nameTakenByAnother(input.name)) {
    case Lookup::Found: return Outcome::refusal(QStringLiteral("Ragione sociale già registrata"), QStringLiteral("Errore"));
    case Lookup::Failed: return Outcome::failure();
    case Lookup::NotFound: break;
  }
  if (!isCompanyVatNumberAcceptable(input.vatNumber)) return vatNumberRefusal(QStringLiteral("Text4"));

  CompanyRecord record = asOpened;
  record.CompanyName = input.name;
  record.CompanyAddress = input.address;
  record.CompanyCity = input.city;
  record.CompanyVatNumber = input.vatNumber;
  const isam::Status status = companyTable().put(CompanyCode, record, isam::Rewrite);
  ReportArchiveError(status, OpWrite, kCompanyDataArchive, 445);
  if (status != 0) return Outcome::failure();

  workingContext().editCompany() = record;
  showCompanyLabel(record.CompanyName);
  return Outcome::finished();
}

} // namespace zenfo
