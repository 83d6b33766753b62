#include "startup/company_password_store.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/records/table.h"
#include "common/globals.h"
#include "common/working_context.h"

namespace zenfo {

namespace {
Table<CompanyRecord> passwordStoreCompanies() { return workingContext().table<CompanyRecord>(); }
} // namespace

Read<CompanyRecord> readCompanyInUse() { return passwordStoreCompanies().find(CompanyCode); }

bool storeCompanyPassword(const CompanyRecord& record, const QString& stored, int16_t position) {
  CompanyRecord changed = record;
  changed.CompanyPassword = stored;
  const Table<CompanyRecord> table = passwordStoreCompanies();
  const isam::Status status = table.put(CompanyCode, changed, isam::Rewrite);
  const bool written = status == 0;
  // The company in use is the one a later password check reads.
  if (written) workingContext().editCompany() = changed;
  ReportArchiveError(status, OpWrite, table.archive(), position);
  return written;
}

void storeCompanyPassword(const QString& stored, int16_t position) {
  if (storeCompanyPassword(CompanyReadRecord, stored, position)) return;
  // Not written: the write's own report told the operator, who goes on all the same; the next
  // entry of the password tries again.
}

} // namespace zenfo
