// Reading one month of a journal through the engine's range scan, on an index whose values start
// with the registration date as yyyymmdd: every value that begins with the month
// (common/records/key_range.h).
#pragma once

#include "common/records/table.h"

#include <QString>

#include <cstdint>
#include <initializer_list>

namespace zenfo {

// The month's values: the month followed by the day's two digits and `digitsAfterDate` more,
// one stretch per length in the order given (shorter first), and the values with other
// characters.
KeyRange monthKeyRanges(const QString& workYear, int month, std::initializer_list<int> digitsAfterDate);

// Scans the month's values in order; `visit` returns false to stop. 0 when every range was read
// or the visit stopped; otherwise the scan's failure.
template <typename R, typename Visit>
isam::Status scanKeyRanges(const Table<R>& table, typename Table<R>::Index index, const KeyRange& ranges,
                      Visit&& visit) {
  return table.scan(index, ranges, Direction::Forward, [&](const Read<R>& read) { return visit(read.record()); });
}

} // namespace zenfo
