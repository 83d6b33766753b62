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

bool waitForLock(const std::function<int16_t()>& tryLock, const QString& what) {
  std::chrono::milliseconds step{1};
  auto waitingSince = now();
  for (;;) {
    const int16_t status = tryLock();
    if (status == 0) return true;
    if (status != isam::Locked) {
      // Not a lock held elsewhere: waiting would never end.
      IsamStatus = status;
      return false;
    }
    if (now() - waitingSince >= RecordLockPatience) {
      const int answer = ShowMessage(what + QStringLiteral(" è in uso su un'altra postazione. Riprovare?"), 36,
                                     QStringLiteral("Attenzione"));
      if (answer != AnswerYes) {
        IsamStatus = isam::Locked;
        return false;
      }
      waitingSince = now();
    }
    pause(step);
    step = std::min(step * 2, std::chrono::milliseconds{50});
  }
}

void setLockWaitClockForTests(LockWaitClock clock) { testClock.set(std::move(clock)); }

} // namespace zenfo
