// Reading and writing record "1" of "param" through the shared images: every reader consults
// ParamReadRecord, so each write is followed by a read that refreshes it from the file. The
// caller opens and closes "param" around these calls.
#pragma once

#include "common/records/param_record.h"

#include <cstdint>

namespace zenfo {

// Record "1" into ParamReadRecord, the read reported at `position` (archive 22). A record that
// cannot be read leaves the image as it was.
void readParamRecord(int16_t position);

// `record` as record "1" (insert or replace), reported at `writePosition`; then record
// "1" read back into ParamReadRecord, reported at `readPosition`, so after a failed write the
// image holds what the file holds: the operator has been told, and nothing is left for the
// caller to do about it (the first start's values are written again at the next start).
void writeParamRecord(const ParamRecord& record, int16_t writePosition, int16_t readPosition);

} // namespace zenfo
