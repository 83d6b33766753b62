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
// A walk that cannot begin, or a record that cannot be read part-way, is reported (archive 3, a
// call site of its own: 0) and answers false: what was visited is no whole list to decide on.
template <typename Visit>
[[nodiscard]] bool forEachCompany(Companies::Index index, Visit visit) {
  const isam::Status ended = companies().walk(index, Direction::Forward, [&](const Read<CompanyRecord>& read) {
    return visit(read.key, read.record());
  });
  if (ended == isam::Ok || ended == isam::NotFound) return true;
  ReportArchiveError(ended, OpRead, 3, 0);
  return false;
}

} // namespace

bool isNeverUsedSlot(const CompanyRecord& record) { return record.CompanyName.isEmpty() && record.SlotUsed == 0; }
bool isFreeSlot(const CompanyRecord& record) { return record.CompanyName.isEmpty(); }

CompanyFound findCompanyByName(const QString& name) {
  const Read<CompanyRecord> read = companies().find(NameIndex, name);
  // A record that cannot be decoded is no company of that name, and nothing to report.
  CompanyFound found;
  found.status = read.status() == isam::Corrupt ? isam::Status(isam::Ok) : read.status();
  if (read) found.code = read.key;
  return found;
}

namespace {

QStringList companyNamesBut(const QString& exceptCode) {
  QStringList names;
  const bool whole = forEachCompany(NameIndex, [&](const QString& code, const CompanyRecord& company) {
    if (code != exceptCode && !isFreeSlot(company)) names << company.CompanyName;
    return true;
  });
  return whole ? names : QStringList();
}

} // namespace

QStringList otherCompanyNames() { return companyNamesBut(CompanyCode); }

QStringList companyNames() { return companyNamesBut(QString()); }

SlotChoice chooseFreeCompanySlot(bool countSecondPass) {
  SlotChoice choice;
  const QStringList onDisk = companyCodesOnDisk(DataPath);
  const auto takenOnDisk = [&onDisk](const QString& code) { return onDisk.contains(code.toUpper()); };
  const bool firstRead = forEachCompany(Companies::primary, [&](const QString& code, const CompanyRecord& company) {
    ++choice.count;
    if (!isNeverUsedSlot(company) || takenOnDisk(code)) return true;
    choice.code = code;
    return false;
  });
  if (!firstRead) return SlotChoice{.code = {}, .count = 0, .readFailed = true};
  if (!choice.code.isEmpty()) return choice;
  const bool secondRead = forEachCompany(Companies::primary, [&](const QString& code, const CompanyRecord& company) {
    if (countSecondPass) ++choice.count;
    if (!isFreeSlot(company) || takenOnDisk(code)) return true;
    choice.code = code;
    return false;
  });
  if (!secondRead) return SlotChoice{.code = {}, .count = 0, .readFailed = true};
  return choice;
}

QStringList orphanedCompanyCodes() {
  QStringList orphans = companyCodesOnDisk(DataPath);
  const bool whole = forEachCompany(Companies::primary, [&](const QString& code, const CompanyRecord& company) {
    if (!isFreeSlot(company)) orphans.removeAll(code.toUpper());
    return true;
  });
  return whole ? orphans : QStringList();
}

bool writeNewCompanyRecord(const QString& code, const CompanyRecord& data) {
  CompanyRecord company;
  company.CompanyName = data.CompanyName;
  company.CompanyAddress = data.CompanyAddress;
  company.CompanyCity = data.CompanyCity;
  company.CompanyVatNumber = data.CompanyVatNumber;
  company.SlotUsed = 1;
  company.SlotActive = 1;
  const isam::Status status = companies().put(code, company, isam::Rewrite);
  ReportArchiveError(status, OpWrite, 3, 654);
  return status == 0;
}

} // namespace zenfo
