// Putting a new line into a journal or the typed lines under the next number of its counter.
#pragma once

#include "common/archive_errors.h"
#include "common/counters.h"
#include "common/globals.h"
#include "common/records/table.h"

#include <cstdint>
#include <optional>

namespace zenfo {

// Inserts `record` under the next number of `counter`, moving on while the key is taken (another
// program may have written under numbers the counter has not reached); the take is reported at
// `readPosition` and `writePosition`, the insert at `insertPosition`. False on a failure, reported.
template <typename R>
bool insertNumbered(const Table<R>& table, const char* counter, int16_t readPosition, int16_t writePosition,
                    int16_t insertPosition, const R& record) {
  for (;;) {
    const std::optional<int32_t> number = takeCounterNumber(counter, readPosition, writePosition);
    if (!number) return false;
    const int16_t status = table.put(counterKey(counter, *number), record, isam::InsertOnly);
    if (status == isam::Duplicate) continue;
    IsamStatus = status;
    ReportArchiveError(status, OpWrite, table.archive(), insertPosition);
    return status == isam::Ok;
  }
}

} // namespace zenfo
