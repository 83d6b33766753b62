// Reading one month of a journal through the engine's range scan, on an index whose values start
// with the registration date as yyyymmdd.
//
// The index orders values that are all digits by their numeric value and puts every other value
// after them, byte by byte. So the month's values are not one range: the bare dates, the dates
// followed by a five-digit number and the values with any other character each make a range of
// their own, and those ranges, taken in that order, give the month's records in the index's order.
#pragma once

#include "common/records/table.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace zenfo {

using KeyRange = std::pair<QString, QString>;

// The month's ranges for values of the date followed by `digitsAfterDate` digits, one range per
// length in the order given (shorter first), and the range of values with other characters.
std::vector<KeyRange> monthKeyRanges(const QString& workYear, int month, std::initializer_list<int> digitsAfterDate);

// Scans the ranges in order; `visit` returns false to stop. 0 when every range was read or the
// visit stopped; otherwise the scan's failure.
template <typename R, typename Visit>
[[nodiscard]] int16_t scanKeyRanges(const Table<R>& table, typename Table<R>::Index index, const std::vector<KeyRange>& ranges,
                      Visit&& visit) {
  bool stopped = false;
  for (const auto& [from, to] : ranges) {
    const int16_t status = table.scan(index, KeyText(from), KeyText(to), Direction::Forward, [&](const Read<R>& read) {
      stopped = !visit(read.record());
      return !stopped;
    });
    if (status != isam::Ok || stopped) return status;
  }
  return isam::Ok;
}

} // namespace zenfo
