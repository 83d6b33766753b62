#include "startup/company_password_store.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/records/file_table.h"
#include "common/globals.h"

namespace zenfo {

std::optional<CompanyRecord> ReadCompanyInUse() {
  isam::Record values;
  std::string indexValue, key;
  IsamStatus = VmxGet(CompanyFile, 0, isam::Find, CompanyCode.toStdString(), indexValue, key, values);
  CompanyRecord record;
  if (IsamStatus == 0 && !CompanyRecord::fromRecord(values, record)) IsamStatus = isam::Corrupt;
  if (IsamStatus != 0) return std::nullopt;
  return record;
}

bool StoreCompanyPassword(const CompanyRecord& record, const QString& stored, int16_t position) {
  CompanyWriteRecord = record;
  CompanyWriteRecord.CompanyPassword = stored;
  IsamStatus = VmxPut(CompanyFile, CompanyCode.toStdString(), CompanyWriteRecord.toRecord(), isam::Rewrite);
  const bool written = IsamStatus == 0;
  if (written) CompanyReadRecord = CompanyWriteRecord;
  ReportArchiveError(OpWrite, int16_t(findDataFile("dataz")->archiveCode), position);
  return written;
}

void StoreCompanyPassword(const QString& stored, int16_t position) {
  StoreCompanyPassword(CompanyReadRecord, stored, position);
}

} // namespace zenfo
