// Waiting for another workstation to release a record lock. The engine's lock call never
// blocks, so the wait asks again after short, growing pauses (never a busy spin); after 30
// seconds the operator is asked whether to go on waiting or give up. The engine keeps those
// refused a lock in line for it, so the wait gets the lock at the holder's next release however
// quickly the holder would take it again.
#pragma once

#include "common/records/table.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace zenfo {

inline constexpr std::chrono::seconds RecordLockPatience{30};
// The longest pause between two tries: a holder that lets go holds back until the next one.
inline constexpr std::chrono::milliseconds MaxLockWaitPause{4};

// How a wait for a lock ended: granted (true), or refused with the status that says why: 10
// when the operator gave up, else the lock call's own (a closed file, say).
struct [[nodiscard]] LockWait {
  isam::Status status = isam::Ok;
  explicit operator bool() const { return status == isam::Ok; }
};

// Locks `key` in `table`. `what` names the record in the question, as in
// "Il progressivo iv" + " è in uso su un'altra postazione. Riprovare?". Refused when the
// operator gave up or the lock cannot be had at all; nothing is reported.
template <typename R>
LockWait waitForRecordLock(const Table<R>& table, const std::string& key, const QString& what) {
  return waitForLock([&] { return table.lock(key); }, what);
}
// The wait itself around one attempt to lock, which returns the lock call's status.
LockWait waitForLock(const std::function<isam::Status()>& tryLock, const QString& what);

// Record locks that nest within this program. The engine's lock has no count, so a procedure
// that takes a lock its caller already holds must neither wait for it nor, when it lets go, drop
// the caller's lock: each name is locked once through its handle and released when its last
// holder lets go. Closing the file drops its locks in the engine, so a holder keeps the file open
// until it has let go; a lock held through another handle than the caller's is taken afresh.
class NestedRecordLocks {
 public:
  // Locks `name` with `tryLock` on `handle`, waiting as waitForLock does, unless this program
  // holds it already through that handle. Refused as waitForLock is.
  LockWait lock(const std::string& name, int32_t handle, const std::function<isam::Status()>& tryLock, const QString& what);
  // Lets go of one hold; the last one calls `release` with the handle the lock was taken on.
  void unlock(std::string_view name, const std::function<void(int32_t handle)>& release);
  bool holds(std::string_view name) const { return held_.find(name) != held_.end(); }

 private:
  struct Held {
    int32_t handle;
    int depth;
  };
  std::map<std::string, Held, std::less<>> held_;
};

// Tests replace the clock and the pause of the wait; empty functions go back to the real ones.
struct LockWaitClock {
  std::function<std::chrono::steady_clock::time_point()> now;
  std::function<void(std::chrono::milliseconds)> pause;
};
void setLockWaitClockForTests(LockWaitClock clock);

} // namespace zenfo
