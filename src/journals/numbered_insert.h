// Inserting a journal or typed line under the next number of its counter, moving on while the
// key is taken on another workstation. Inside a registration's engine unit, "pr" among its files.
#pragma once

#include "common/archive_errors.h"
#include "common/counters.h"
#include "common/globals.h"
#include "common/records/table.h"

#include <concepts>
#include <cstdint>

namespace zenfo {

// Inserts the record `makeRecord(number)` gives under each next number of `counter` until the
// key is free; the insert is reported at `insertPosition`. False on a failure, reported.
template <typename R, typename MakeRecord>
  requires std::invocable<MakeRecord, int32_t>
[[nodiscard]]
bool insertNumbered(const Table<R>& table, const char* counter, int16_t readPosition, int16_t writePosition,
                    int16_t insertPosition, MakeRecord makeRecord) {
  for (;;) {
    const std::optional<int32_t> number = takeCounterNumber(counter, readPosition, writePosition);
    if (!number) return false;
    const isam::Status status = table.put(counterKey(counter, *number), makeRecord(*number), isam::InsertOnly);
    if (status == isam::Duplicate) continue;
    ReportArchiveError(status, OpWrite, table.archive(), insertPosition);
    return status == isam::Ok;
  }
}

// The same record whatever number keys it.
template <typename R>
[[nodiscard]]
bool insertNumbered(const Table<R>& table, const char* counter, int16_t readPosition, int16_t writePosition,
                    int16_t insertPosition, const R& record) {
  return insertNumbered(table, counter, readPosition, writePosition, insertPosition,
                        [&](int32_t) -> const R& { return record; });
}

} // namespace zenfo
