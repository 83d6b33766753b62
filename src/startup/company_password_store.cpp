#include "startup/company_password_store.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/records/file_table.h"
#include "common/globals.h"

namespace zenfo {

void StoreCompanyPassword(const QString& stored, int16_t position) {
  CompanyWriteRecord = CompanyReadRecord;
  CompanyWriteRecord.CompanyPassword = stored;
  IsamStatus = VmxPut(CompanyFile, CompanyCode.toStdString(), CompanyWriteRecord.toRecord(), isam::Rewrite);
  if (IsamStatus == 0) CompanyReadRecord.CompanyPassword = stored;
  ReportArchiveError(OpWrite, int16_t(findDataFile("dataz")->archiveCode), position);
}

} // namespace zenfo
