// Record numbers from the named counters of the year's counters file "pr" (open
// from the company choice on).
//
// Every number is taken by takeCounterNumber under the counter's record lock, so two
// workstations never get the same number: the counter is read after the lock is granted, raised
// by one, written back and flushed, and the lock released (unless the caller holds it over a
// whole registration with lockCounter). While another workstation holds the lock the call waits
// as waitForRecordLock does: short pauses, and after 30 seconds the operator is asked whether to
// go on waiting.
#pragma once

#include "common/record_lock_wait.h"
#include "common/records/due_date_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zenfo {

// The key a record counter's number takes in its target file: " 42" (a blank and the digits) in
// the journals ("iv") and the typed lines ("dati"); "00000042" for due dates ("scaclird",
// "scafornrd"), movements ("mcc") and withholding records ("mra"); "00042" for accounts and bank
// accounts ("conto") and assets ("ba"). Other counters give the plain digits.
std::string counterKey(std::string_view counter, int32_t number);

// The largest number the counter's keys can hold: 9,999,999 for " 42" keys (eight characters),
// 99,999,999 for eight digits, 99,999 for five. Counters without keys stop at the 32-bit limit.
int32_t counterMaximum(std::string_view counter);

// Takes the next number of `counter`. The read and the write are reported (operations 5 and 4,
// archive "progressivi") at the positions given. A counter "pr" does not hold starts from 0 and
// is created by the write. A number past counterMaximum is refused with a message and nothing is
// written. On any failure the result is empty and `failure`, when given, says why: 10 when the
// operator gave up waiting for the lock, 3 for a refused number, else the failing call's status.
[[nodiscard]]
std::optional<int32_t> takeCounterNumber(std::string_view counter, int16_t readPosition, int16_t writePosition,
                                         isam::Status* failure = nullptr);

// Inside an engine unit (isam::beginUnit) the counters file "pr" must be one of the unit's files:
// the number is written by the unit, given back when the unit is rolled back or its process
// dies, and the counter's lock is held until the unit ends. The caller locks the counter
// (lockCounter) before it begins the unit. Without "pr" in the unit, or without the counter's
// lock, the call is refused at once (status 3) and nothing is written.
//
// Holding a counter's lock over a whole registration, waiting for it as takeCounterNumber does.
// Locks nest within this program: takeCounterNumber on a counter the caller holds takes no lock
// of its own and leaves the caller's in place. Windows lock counters only through these, never
// with VmxLock: the engine's lock has no count, and one unlock would drop the caller's lock.
// lockCounter is refused, with the status that says why, when the operator gave up.
LockWait lockCounter(std::string_view counter);
void unlockCounter(std::string_view counter);

// The retry procedures. A window calls one right after its insert of `record` into the due-date
// book returned 2 (key taken), with the book and "pr" open. Each takes the counter's next number
// and inserts `record` under it, again and again while the key is taken. The number the record
// went in under; nothing when the insert's final status, which each leaves in IsamStatus for the
// caller to report, says otherwise.
[[nodiscard]]
std::optional<int32_t> NextCustomerDueNumber(const DueDateRecord& record); // "scaclird" into "sd" (66, 67)
[[nodiscard]]
std::optional<int32_t> NextSupplierDueNumber(const DueDateRecord& record); // "scafornrd" into "sf" (78, 79)

} // namespace zenfo
