#include "common/param_file.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/records/table.h"
#include "common/working_context.h"

#include <string>

namespace zenfo {

namespace {
Table<ParamRecord> paramTable() { return workingContext().table<ParamRecord>(); }
int16_t paramArchive() { return paramTable().archive(); }
} // namespace

void readParamRecord(int16_t position) {
  IsamStatus = paramTable().find(SingleRecordKey).into(ParamReadRecord);
  ReportArchiveError(IsamStatus, OpRead, paramArchive(), position);
}

bool writeParamRecord(const ParamRecord& record, int16_t writePosition, int16_t readPosition) {
  IsamStatus = paramTable().put(SingleRecordKey, record, isam::InsertOrReplace);
  const bool written = IsamStatus == 0;
  ReportArchiveError(IsamStatus, OpWrite, paramArchive(), writePosition);
  readParamRecord(readPosition);
  return written;
}

} // namespace zenfo
