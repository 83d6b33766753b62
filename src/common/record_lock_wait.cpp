/*
 * Repeats a lock attempt until it is granted, fails for another reason or the operator gives up.
 * On top of that wait, nested holds are counted by name and handle, so the first hold takes the
 * engine's lock and the last one releases it.
 */
#include "common/record_lock_wait.h"

#include "common/globals.h"
#include "common/message.h"
#include "isam/isam.h"
#include "platform/seam.h"

#include <algorithm>
#include <thread>

namespace zenfo {

namespace {

Seam<LockWaitClock> testClock;

std::chrono::steady_clock::time_point now() {
  return testClock.get().now ? testClock.get().now() : std::chrono::steady_clock::now();
}

void pause(std::chrono::milliseconds length) {
  if (testClock.get().pause)
    testClock.get().pause(length);
  else
    std::this_thread::sleep_for(length);
}

} // namespace

LockWait waitForLock(const std::function<isam::Status()>& tryLock, const QString& what) {
  std::chrono::milliseconds step{1};
  auto waitingSince = now();
  for (;;) {
    const isam::Status status = tryLock();
    if (status == 0) return {};
    // Not a lock held elsewhere: waiting would never end.
    if (status != isam::Locked) {
      isam::withdrawLockWaits();
      return {status};
    }
    if (now() - waitingSince >= RecordLockPatience) {
      // Nobody holds back for a wait the operator may end.
      isam::withdrawLockWaits();
      const int answer = ShowMessage(what + QStringLiteral(" è in uso su un'altra postazione. Riprovare?"), 36,
                                     QStringLiteral("Attenzione"));
      if (answer != AnswerYes) return {isam::Locked};
      // Taken after the answer, so the time the question stood open does not count towards the
      // next 30 seconds.
      waitingSince = now();
    }
    pause(step);
    // The pauses run 1, 2, 4, 4 ms and so on.
    step = std::min(step * 2, MaxLockWaitPause);
  }
}

LockWait NestedRecordLocks::lock(const std::string& name, int32_t handle, const std::function<isam::Status()>& tryLock,
                             const QString& what) {
  if (auto held = held_.find(name); held != held_.end()) {
    if (held->second.handle == handle) {
      ++held->second.depth;
      return {};
    }
    // This hold belongs to another handle, so its depth says nothing about the new one: it is
    // forgotten and counting restarts at 1.
    held_.erase(held);
  }
  const LockWait locked = waitForLock(tryLock, what);
  // A refused lock leaves no entry, so an unlock after it does nothing.
  if (locked) held_.emplace(name, Held{handle, 1});
  return locked;
}

void NestedRecordLocks::unlock(std::string_view name, const std::function<void(int32_t handle)>& release) {
  auto held = held_.find(name);
  // A name not held is ignored; at depth 2 the first call only lowers it to 1.
  if (held == held_.end() || --held->second.depth > 0) return;
  const int32_t handle = held->second.handle;
  // The handle was saved above because erasing invalidates the iterator.
  held_.erase(held);
  release(handle);
}

void setLockWaitClockForTests(LockWaitClock clock) { testClock.set(std::move(clock)); }

} // namespace zenfo
