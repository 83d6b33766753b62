#include "vat/register_state.h"

#include "common/archive_errors.h"
#include "common/counters.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/records/company_records.h"
#include "common/records/table.h"

namespace zenfo {

namespace {

constexpr int16_t CountersArchive = 4;

Table<CounterRecord> counters() { return {"pr", CounterFile}; }

} // namespace

std::optional<RegisterState> readRegisterState(std::string_view counter, int16_t position) {
  const Read<CounterRecord> read = counters().find(std::string(counter));
  IsamStatus = read.status;
  if (position != 0) ReportArchiveError(read.status, OpRead, CountersArchive, position);
  if (!read) return std::nullopt;
  return RegisterState{read.record.CounterValue, read.record.CounterText};
}

StoreResult storeRegisterState(std::string_view counter, const RegisterState& state, int16_t writePosition) {
  if (!lockCounter(counter)) return StoreResult::GaveUpWaiting;
  const std::string key(counter);
  // Read under the lock: what another workstation stored a moment ago is the record replaced,
  // and the file's own layout of the record is kept.
  CounterRecord record = counters().find(key).record;
  record.CounterValue = state.lastNumber;
  record.CounterText = state.month;
  IsamStatus = counters().put(key, record, isam::InsertOrReplace);
  const int16_t written = IsamStatus;
  ReportArchiveError(written, OpWrite, CountersArchive, writePosition);
  if (written == isam::Ok) counters().flush();
  unlockCounter(counter);
  IsamStatus = written;
  return written == isam::Ok ? StoreResult::Stored : StoreResult::WriteFailed;
}

} // namespace zenfo
