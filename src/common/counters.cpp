#include "common/counters.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/message.h"
#include "common/numbers.h"
#include "common/record_lock_wait.h"
#include "common/records/file_table.h"
#include "common/records/table.h"
#include "common/working_context.h"

#include <QString>

#include <array>
#include <limits>

namespace zenfo {

namespace {

enum class KeyForm { BlankDigits, EightDigits, FiveDigits, PlainDigits };

struct RecordCounter {
  std::string_view name;
  KeyForm form;
};

constexpr std::array<RecordCounter, 8> kRecordCounters{{
    {"conto", KeyForm::FiveDigits},
    {"iv", KeyForm::BlankDigits},
    {"dati", KeyForm::BlankDigits},
    {"scaclird", KeyForm::EightDigits},
    {"scafornrd", KeyForm::EightDigits},
    {"mcc", KeyForm::EightDigits},
    {"mra", KeyForm::EightDigits},
    {"ba", KeyForm::FiveDigits},
}};

KeyForm keyFormOf(std::string_view counter) {
  for (const RecordCounter& c : kRecordCounters)
    if (c.name == counter) return c.form;
  return KeyForm::PlainDigits;
}

[[nodiscard]] int16_t countersArchive() { return int16_t(findDataFile("pr")->archiveCode); }

NestedRecordLocks counterLocks;

QString counterName(std::string_view counter) {
  return QString::fromUtf8(counter.data(), qsizetype(counter.size()));
}

[[nodiscard]]
std::optional<int32_t> takeUnderLock(std::string_view counter, int16_t readPosition, int16_t writePosition,
                                     isam::Status& status) {
  const std::string key(counter);
  const int16_t archive = countersArchive();

  const Table<CounterRecord> counters = workingContext().table<CounterRecord>();
  const Read<CounterRecord> read = counters.find(key);
  status = read.status();
  ReportArchiveError(status, OpRead, archive, readPosition);
  // A missing counter starts from 0; the write creates it.
  if (status != 0 && status != isam::NotFound) return std::nullopt;
  // The counter goes back whole, with its own text, never with another counter's leftovers.
  CounterRecord raised = read.ok() ? read.record() : CounterRecord{};

  const int64_t next = int64_t(raised.CounterValue) + 1;
  if (next > counterMaximum(counter)) {
    beep();
    ShowMessage(QStringLiteral("Il progressivo ") + counterName(counter) +
                    QStringLiteral(" ha raggiunto il numero massimo ") +
                    formatNumber(counterMaximum(counter), QStringLiteral("###,###,##0")) +
                    QStringLiteral(": non è possibile assegnare altri numeri."),
                16, QStringLiteral("Errore"));
    status = isam::BadArgument;
    return std::nullopt;
  }
  raised.CounterValue = int32_t(next);
  status = counters.put(key, raised, isam::InsertOrReplace);
  ReportArchiveError(status, OpWrite, archive, writePosition);
  if (status != 0) return std::nullopt;
  status = counters.flush();
  ReportArchiveError(status, OpWrite, archive, writePosition);
  if (status != 0) return std::nullopt;
  return raised.CounterValue;
}

// The number `record` went in under; nothing when `status`, the status of the last insert or of
// the take that failed, says otherwise.
template <typename R>
[[nodiscard]] std::optional<int32_t> retryInsert(std::string_view counter, int16_t readPosition, int16_t writePosition,
                                   const Table<R>& target, const R& record, isam::Status& status) {
  // Each pass raises the counter, so the loop ends at the latest when the key width is used up.
  for (;;) {
    const std::optional<int32_t> number = takeCounterNumber(counter, readPosition, writePosition, &status);
    if (!number) return std::nullopt;
    status = target.put(counterKey(counter, *number), record, isam::InsertOnly);
    if (status == isam::Ok) return number;
    if (status != isam::Duplicate) return std::nullopt;
  }
}

} // namespace

std::string counterKey(std::string_view counter, int32_t number) {
  const std::string digits = std::to_string(number);
  auto padded = [&](std::size_t width) {
    return digits.size() >= width ? digits : std::string(width - digits.size(), '0') + digits;
  };
  switch (keyFormOf(counter)) {
    case KeyForm::BlankDigits: return ' ' + digits;
    case KeyForm::EightDigits: return padded(8);
    case KeyForm::FiveDigits: return padded(5);
    case KeyForm::PlainDigits: break;
  }
  return digits;
}

int32_t counterMaximum(std::string_view counter) {
  switch (keyFormOf(counter)) {
    case KeyForm::BlankDigits: return 9'999'999;
    case KeyForm::EightDigits: return 99'999'999;
    case KeyForm::FiveDigits: return 99'999;
    case KeyForm::PlainDigits: break;
  }
  return std::numeric_limits<int32_t>::max();
}

LockWait lockCounter(std::string_view counter) {
  const std::string key(counter);
  WorkingContext& context = workingContext();
  return counterLocks.lock(key, context.handleOf<CounterRecord>(), [&] { return context.table<CounterRecord>().lock(key); },
                           QStringLiteral("Il progressivo ") + counterName(counter));
}

void unlockCounter(std::string_view counter) {
  counterLocks.unlock(counter, [&](int32_t handle) { Table<CounterRecord>("pr", handle).release(std::string(counter)); });
}

std::optional<int32_t> takeCounterNumber(std::string_view counter, int16_t readPosition, int16_t writePosition,
                                         isam::Status* failure) {
  isam::Status ignored = isam::Ok;
  isam::Status& status = failure ? *failure : ignored;
  status = isam::Ok;
  // Inside a unit the counter's write belongs to the unit, so "pr" has to be one of its files: a
  // number written outside it would survive the unit's rollback, one written through another
  // handle on "pr" would wait for the unit's own lock.
  //
  // Locks come before the unit: waiting for a counter's lock inside one would keep its files
  // locked meanwhile (and might ask the operator with the unit open), while a workstation that
  // holds the counter may be waiting for those very files. A counter the caller has not locked
  // beforehand is refused at once.
  const int32_t counters = workingContext().handleOf<CounterRecord>();
  if (isam::inUnit() && (!isam::unitIncludes(counters) || !counterLocks.holds(counter))) {
    status = isam::BadArgument;
    ReportArchiveError(status, OpWrite, countersArchive(), writePosition);
    return std::nullopt;
  }
  if (const LockWait locked = lockCounter(counter); !locked) {
    status = locked.status;
    if (locked.status != isam::Locked) ReportArchiveError(locked.status, OpRead, countersArchive(), readPosition);
    return std::nullopt;
  }
  const std::optional<int32_t> number = takeUnderLock(counter, readPosition, writePosition, status);
  if (isam::inUnit()) {
    // Until the unit commits, the number is not in the file for anyone else to see: another
    // workstation reading the counter now would hand out the same number. The lock goes when
    // the unit ends, committed or given back.
    isam::atUnitEnd([name = std::string(counter)](bool) { unlockCounter(name); });
  } else {
    unlockCounter(counter);
  }
  return number;
}

std::optional<int32_t> NextCustomerDueNumber(const DueDateRecord& record) {
  isam::Status status = isam::Ok;
  const std::optional<int32_t> number =
      retryInsert("scaclird", 66, 67, workingContext().table<CustomerDues>(), record, status);
  IsamStatus = status;
  return number;
}
std::optional<int32_t> NextSupplierDueNumber(const DueDateRecord& record) {
  isam::Status status = isam::Ok;
  const std::optional<int32_t> number =
      retryInsert("scafornrd", 78, 79, workingContext().table<SupplierDues>(), record, status);
  IsamStatus = status;
  return number;
}

} // namespace zenfo
