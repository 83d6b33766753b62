#include "common/param_file.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/records/file_table.h"

#include <string>

namespace zenfo {

namespace {
int16_t paramArchive() { return int16_t(findDataFile("param")->archiveCode); }
} // namespace

void ReadParamRecord(int16_t position) {
  std::string indexValue, primaryKey;
  isam::Record values;
  IsamStatus = VmxGet(ParamFile, 0, isam::Find, std::string(SingleRecordKey), indexValue, primaryKey, values);
  ParamRecord read;
  if (IsamStatus == 0) {
    if (ParamRecord::fromRecord(values, read))
      ParamReadRecord = read;
    else
      IsamStatus = isam::Corrupt;
  }
  ReportArchiveError(OpRead, paramArchive(), position);
}

void WriteParamRecord(int16_t writePosition, int16_t readPosition) {
  IsamStatus = VmxPut(ParamFile, std::string(SingleRecordKey), ParamWriteRecord.toRecord(), isam::InsertOrReplace);
  ReportArchiveError(OpWrite, paramArchive(), writePosition);
  ReadParamRecord(readPosition);
}

} // namespace zenfo
