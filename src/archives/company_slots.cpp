#include "archives/company_slots.h"

#include "archives/program_file_names.h"
#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/records/table.h"
#include "common/working_context.h"

namespace zenfo {

namespace {

using Companies = Table<CompanyRecord>;
constexpr auto NameIndex = Companies::on<&CompanyRecord::CompanyName>;

Companies companies() { return workingContext().table<CompanyRecord>(); }

// Every company record in the order of `index`, each read into a record of its own: the
// company in use (CompanyReadRecord) is never touched by a walk of the list, so a window that
// lists the other companies leaves print headings and the password check on the company in use.
// A record that cannot be decoded ends the walk as the end of the file would; a walk that cannot
// begin is reported (archive 3, a call site of its own: 0) and visits nothing.
template <typename Visit>
void forEachCompany(Companies::Index index, Visit visit) {
  Companies file = companies();
  if (const int16_t rewound = file.rewind(index); rewound != isam::Ok) {
    ReportArchiveError(rewound, OpRead, 3, 0);
    return;
  }
  while (true) {
    const Read<CompanyRecord> read = file.next(index);
    if (!read) return;
    if (!visit(read.key, read.record())) return;
  }
}

} // namespace

bool isNeverUsedSlot(const CompanyRecord& record) { return record.CompanyName.isEmpty() && record.SlotUsed == 0; }
bool isFreeSlot(const CompanyRecord& record) { return record.CompanyName.isEmpty(); }

CompanyFound findCompanyByName(const QString& name) {
  const Read<CompanyRecord> read = companies().find(NameIndex, name);
  // A record that cannot be decoded is no company of that name, and nothing to report.
  CompanyFound found;
  found.status = read.status() == isam::Corrupt ? int16_t(isam::Ok) : read.status();
  if (read) found.code = read.key;
  return found;
}

namespace {

QStringList companyNamesBut(const QString& exceptCode) {
  QStringList names;
  forEachCompany(NameIndex, [&](const QString& code, const CompanyRecord& company) {
    if (code != exceptCode && !isFreeSlot(company)) names << company.CompanyName;
    return true;
  });
  return names;
}

} // namespace

QStringList otherCompanyNames() { return companyNamesBut(CompanyCode); }

QStringList companyNames() { return companyNamesBut(QString()); }

SlotChoice chooseFreeCompanySlot(bool countSecondPass) {
  SlotChoice choice;
  const QStringList onDisk = companyCodesOnDisk(DataPath);
  const auto takenOnDisk = [&onDisk](const QString& code) { return onDisk.contains(code.toUpper()); };
  forEachCompany(Companies::primary, [&](const QString& code, const CompanyRecord& company) {
    ++choice.count;
    if (!isNeverUsedSlot(company) || takenOnDisk(code)) return true;
    choice.code = code;
    return false;
  });
  if (!choice.code.isEmpty()) return choice;
  forEachCompany(Companies::primary, [&](const QString& code, const CompanyRecord& company) {
    if (countSecondPass) ++choice.count;
    if (!isFreeSlot(company) || takenOnDisk(code)) return true;
    choice.code = code;
    return false;
  });
  return choice;
}

QStringList orphanedCompanyCodes() {
  QStringList orphans = companyCodesOnDisk(DataPath);
  forEachCompany(Companies::primary, [&](const QString& code, const CompanyRecord& company) {
    if (!isFreeSlot(company)) orphans.removeAll(code.toUpper());
    return true;
  });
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
  const int16_t status = companies().put(code, company, isam::Rewrite);
  ReportArchiveError(status, OpWrite, 3, 654);
  return status == 0;
}

} // namespace zenfo
