#include "vat/register_state.h"

#include "common/archive_errors.h"
#include "common/counters.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/records/company_records.h"
#include "common/records/table.h"
#include "common/working_context.h"

namespace zenfo {

namespace {

constexpr int16_t CountersArchive = 4;

Table<CounterRecord> counters() { return workingContext().table<CounterRecord>(); }

} // namespace

std::optional<RegisterState> readRegisterState(std::string_view counter, int16_t position) {
  const Read<CounterRecord> read = counters().find(std::string(counter));
  if (position != 0) ReportArchiveError(read.status(), OpRead, CountersArchive, position);
  if (!read) return std::nullopt;
  return RegisterState{read.record().CounterValue, read.record().CounterText};
}

namespace {

// A read-change-write of one counter record under its lock: the record read after the lock is
// granted is the one changed, so nothing another workstation stored a moment ago is lost beside
// what this one changes.
StoreResult changeCounter(std::string_view counter, const std::function<void(CounterRecord&)>& change, int16_t readPosition,
                          int16_t writePosition) {
  if (!lockCounter(counter)) return StoreResult::GaveUpWaiting;
  const std::string key(counter);
  const Read<CounterRecord> read = counters().find(key);
  // A missing counter is written afresh; one that cannot be read is not written over.
  if (read.status() != isam::NotFound)
    ReportArchiveError(read.status(), OpRead, CountersArchive, readPosition != 0 ? readPosition : writePosition);
  if (read.status() != isam::Ok && read.status() != isam::NotFound) {
    unlockCounter(counter);
    return StoreResult::WriteFailed;
  }
  CounterRecord record = read.ok() ? read.record() : CounterRecord{};
  change(record);
  isam::Status written = counters().put(key, record, isam::InsertOrReplace);
  if (written == isam::Ok) written = counters().flush();
  ReportArchiveError(written, OpWrite, CountersArchive, writePosition);
  unlockCounter(counter);
  return written == isam::Ok ? StoreResult::Stored : StoreResult::WriteFailed;
}

} // namespace

StoreResult storeRegisterState(std::string_view counter, const RegisterState& state, int16_t writePosition) {
  return changeCounter(
      counter,
      [&](CounterRecord& record) {
        record.CounterValue = state.lastNumber;
        record.CounterText = state.month;
      },
      0, writePosition);
}

StoreResult storeCounterValue(std::string_view counter, int32_t value, int16_t readPosition, int16_t writePosition) {
  return changeCounter(counter, [&](CounterRecord& record) { record.CounterValue = value; }, readPosition, writePosition);
}

} // namespace zenfo
