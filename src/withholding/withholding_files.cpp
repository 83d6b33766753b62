#include "withholding/withholding_files.h"

#include "common/archive_errors.h"
#include "common/counters.h"
#include "common/work_session.h"

#include <string>

namespace zenfo {

namespace {

constexpr std::string_view NumberCounter = "mra";

template <typename R>
Outcome insertNumbered(const R& record) {
  // The counter's session is the outer one, so the counter is let go only once the file is closed.
  WorkSession counter;
  WorkSession file;
  // A file that did not open (reported by the open) would only use up a number.
  if (!file.useShared<R>() || !counter.lockCounter(NumberCounter)) return Outcome::failure();
  const Table<R> table = workingContext().tableAsOpen<R>();
  std::string key;
  isam::Status status = isam::Ok;
  bool numbered = true;
  for (;;) {
    const std::optional<int32_t> number = takeCounterNumber(NumberCounter, 8109, 8110);
    if (!number) {  // reported where it failed
      numbered = false;
      break;
    }
    key = counterKey(NumberCounter, *number);
    status = table.put(key, record, isam::InsertOnly);
    if (status != isam::Duplicate) break;
  }
  if (numbered) ReportArchiveError(status, OpWrite, WithholdingArchive, 8852);
  if (!numbered || status != isam::Ok) return Outcome::failure();
  return Outcome::success(QString::fromStdString(key));
}

} // namespace

Outcome insertWithholdingRecord(const WithholdingRecord& record) {
  return insertNumbered(record);
}

Outcome insertWithholdingRecord(const WithholdingCuRecord& record) {
  return insertNumbered(record);
}

} // namespace zenfo
