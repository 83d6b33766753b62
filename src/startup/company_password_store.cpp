#include "startup/company_password_store.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/records/table.h"
#include "common/globals.h"
#include "common/working_context.h"

namespace zenfo {

namespace {
Table<CompanyRecord> companies() { return workingContext().table<CompanyRecord>(); }
} // namespace

std::optional<CompanyRecord> readCompanyInUse() {
  const Read<CompanyRecord> read = companies().find(CompanyCode);
  IsamStatus = read.status;
  if (!read) return std::nullopt;
  return read.record;
}

bool storeCompanyPassword(const CompanyRecord& record, const QString& stored, int16_t position) {
  CompanyRecord changed = record;
  changed.CompanyPassword = stored;
  const Table<CompanyRecord> table = companies();
  IsamStatus = table.put(CompanyCode, changed, isam::Rewrite);
  const bool written = IsamStatus == 0;
  // The company in use is the one a later password check reads.
  if (written) CompanyReadRecord = changed;
  ReportArchiveError(IsamStatus, OpWrite, table.archive(), position);
  return written;
}

void storeCompanyPassword(const QString& stored, int16_t position) {
  storeCompanyPassword(CompanyReadRecord, stored, position);
}

} // namespace zenfo
