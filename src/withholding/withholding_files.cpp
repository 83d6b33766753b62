#include "withholding/withholding_files.h"

#include "common/archive_errors.h"
#include "common/counters.h"
#include "common/data_file_access.h"
#include "common/globals.h"

#include <string>

namespace zenfo {

namespace {

constexpr std::string_view NumberCounter = "mra";

template <typename R>
Outcome insertNumbered(const R& record, void (*openFile)(), void (*closeFile)(), Table<R> (*table)()) {
  openFile();
  // A file that did not open (reported by the open) would only use up a number.
  if (table().handle() == 0) return Outcome::failure();
  if (!lockCounter(NumberCounter)) {
    closeFile();
    return Outcome::failure();
  }
  std::string key;
  int16_t status = isam::Ok;
  bool numbered = true;
  for (;;) {
    const std::optional<int32_t> number = takeCounterNumber(NumberCounter, 8109, 8110);
    if (!number) {  // reported where it failed
      numbered = false;
      break;
    }
    key = counterKey(NumberCounter, *number);
    status = table().put(key, record, isam::InsertOnly);
    if (status != isam::Duplicate) break;
  }
  if (numbered) ReportArchiveError(status, OpWrite, WithholdingArchive, 8852);
  closeFile();
  unlockCounter(NumberCounter);
  if (!numbered || status != isam::Ok) return Outcome::failure();
  return Outcome::success(QString::fromStdString(key));
}

} // namespace

Outcome insertWithholdingRecord(const WithholdingRecord& record) {
  return insertNumbered(record, OpenWithholdingFile, CloseWithholdingFile, withholdingTable);
}

Outcome insertWithholdingRecord(const WithholdingCuRecord& record) {
  return insertNumbered(record, OpenWithholdingCuFile, CloseWithholdingCuFile, withholdingCuTable);
}

} // namespace zenfo
