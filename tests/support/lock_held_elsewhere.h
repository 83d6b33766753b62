// Another workstation holding a due date's lock through its own handle, until the waiting side
// has waited three seconds: the lock wait's clock is replaced by one that each pause moves on,
// so the wait runs its course without the test sleeping. What the other workstation does under its
// lock (a payment that lands while the waiting side waits) runs just before it lets go.
#pragma once

#include "common/record_lock_wait.h"
#include "isam/isam.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace zenfo::test {

class LockHeldElsewhere {
 public:
  explicit LockHeldElsewhere(int32_t otherHandle) : other_(otherHandle) {
    setLockWaitClockForTests({[this] { return now_; }, [this](std::chrono::milliseconds length) {
                                now_ += length;
                                if (!released_ && now_ - std::chrono::steady_clock::time_point{} >= std::chrono::seconds(3)) {
                                  released_ = true;
                                  if (beforeRelease_) beforeRelease_();
                                  EXPECT_EQ(VmxUnlock(other_, key_), 0);
                                }
                              }});
  }
  ~LockHeldElsewhere() { setLockWaitClockForTests({}); }
  LockHeldElsewhere(const LockHeldElsewhere&) = delete;
  LockHeldElsewhere& operator=(const LockHeldElsewhere&) = delete;

  // Takes the lock of `key` again, the clock back at its start.
  void hold(const std::string& key, std::function<void()> beforeRelease = {}) {
    key_ = key;
    beforeRelease_ = std::move(beforeRelease);
    ASSERT_EQ(VmxLock(other_, key_), 0);
    released_ = false;
    now_ = {};
  }
  // Whether the waiting side waited until the lock was let go.
  bool released() const { return released_; }

 private:
  int32_t other_;
  std::string key_;
  std::function<void()> beforeRelease_;
  std::chrono::steady_clock::time_point now_{};
  bool released_ = false;
};

} // namespace zenfo::test
