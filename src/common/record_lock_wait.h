// Waiting for another workstation to release a record lock. The engine's lock call never
// blocks, so the wait asks again after short, growing pauses (never a busy spin); after 30
// seconds the operator is asked whether to go on waiting or give up.
#pragma once

#include "common/records/table.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace zenfo {

inline constexpr std::chrono::seconds RecordLockPatience{30};

// Locks `key` in `table`. `what` names the record in the question, as in
// "Il progressivo iv" + " è in uso su un'altra postazione. Riprovare?". Returns false when the
// operator gave up (IsamStatus 10) or the lock cannot be had at all, a closed file for one
// (IsamStatus the lock's status); nothing is reported.
template <typename R>
bool waitForRecordLock(const Table<R>& table, const std::string& key, const QString& what) {
  return waitForLock([&] { return table.lock(key); }, what);
}
// The wait itself around one attempt to lock, which returns the lock call's status.
bool waitForLock(const std::function<int16_t()>& tryLock, const QString& what);

// Tests replace the clock and the pause of the wait; empty functions go back to the real ones.
struct LockWaitClock {
  std::function<std::chrono::steady_clock::time_point()> now;
  std::function<void(std::chrono::milliseconds)> pause;
};
void setLockWaitClockForTests(LockWaitClock clock);

} // namespace zenfo
