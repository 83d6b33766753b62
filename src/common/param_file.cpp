/*
 * Moves the single parameter record between its table and the working context's shared image. Both
 * directions pass the outcome to ReportArchiveError and return nothing, so a caller gets no status
 * back.
 */
#include "common/param_file.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/records/table.h"
#include "common/working_context.h"

#include <string>

namespace zenfo {

namespace {
Table<ParamRecord> paramTable() { return workingContext().tableAsOpen<ParamRecord>(); }
[[nodiscard]] int16_t paramArchive() { return paramTable().archive(); }
} // namespace

void readParamRecord(int16_t position) {
  ReportArchiveError(paramTable().find(SingleRecordKey).into(workingContext().editParameters()), OpRead, paramArchive(), position);
}

// `record` may be the shared image itself, since it is stored before the read back overwrites that
// image.
void writeParamRecord(const ParamRecord& record, int16_t writePosition, int16_t readPosition) {
  ReportArchiveError(paramTable().put(SingleRecordKey, record, isam::InsertOrReplace), OpWrite, paramArchive(),
                     writePosition);
  readParamRecord(readPosition);
}

} // namespace zenfo
