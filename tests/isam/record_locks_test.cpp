// The line of those waiting for a record lock: its order, how each way of leaving it clears the
// place, and that a place is held while its handle holds back, so nobody passes it meanwhile.
// Each handle is an open file description of its own on one map file, as the engine's are.
#include "isam/internal.h"
#include "isam_test_util.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using isam::detail::RecordLocks;
using isamtest::child;
using isamtest::TempDir;

namespace {

// One handle's descriptor on the map file and its record locks.
struct Handle {
  explicit Handle(const std::string& map) : fd(::open(map.c_str(), O_RDWR | O_CLOEXEC)) {}
  ~Handle() {
    if (fd >= 0) ::close(fd);
  }
  isam::Status lock() { return locks.lock(fd, "iv"); }
  isam::Status unlock() { return locks.unlock(fd, "iv"); }
  int ahead() { return locks.waitingAhead(fd, "iv"); }
  int fd;
  RecordLocks locks;
};

struct LockLine : ::testing::Test {
  TempDir dir;
  const std::string map = dir.file("pr.ism");
  void SetUp() override { ASSERT_TRUE(std::ofstream(map).good()) << map; }
};

TEST_F(LockLine, WaitersStandInTheOrderTheyWereRefusedAndALaterAskerJoinsBehind) {
  Handle holder(map), first(map), second(map), later(map);
  ASSERT_EQ(holder.lock(), 0);
  EXPECT_EQ(first.lock(), isam::Locked);
  EXPECT_EQ(second.lock(), isam::Locked);
  EXPECT_EQ(first.ahead(), 0);
  EXPECT_EQ(second.ahead(), 1);
  // Asking again keeps the place.
  EXPECT_EQ(second.lock(), isam::Locked);
  EXPECT_EQ(second.ahead(), 1);
  EXPECT_EQ(later.ahead(), 2); // not in line: it sees all of it
  EXPECT_EQ(later.lock(), isam::Locked);
  EXPECT_EQ(later.ahead(), 2);

  // The first in line is served at the release; the others move up.
  ASSERT_EQ(holder.unlock(), 0);
  EXPECT_EQ(first.lock(), 0);
  EXPECT_EQ(second.ahead(), 0);
  EXPECT_EQ(later.ahead(), 1);
  EXPECT_EQ(holder.lock(), isam::Locked);
  EXPECT_EQ(holder.ahead(), 2);
}

TEST_F(LockLine, EveryWayOfLeavingFreesThePlace) {
  const struct {
    const char* way;
    void (*leave)(Handle& holder, Handle& leaver);
  } ways[] = {
      {"served", [](Handle& holder, Handle& leaver) {
         ASSERT_EQ(holder.unlock(), 0);
         ASSERT_EQ(leaver.lock(), 0);
       }},
      {"gives up", [](Handle&, Handle& leaver) { leaver.locks.withdrawWaits(leaver.fd); }},
      {"lets go", [](Handle&, Handle& leaver) { EXPECT_EQ(leaver.unlock(), 0); }},
      {"closes", [](Handle&, Handle& leaver) {
         ::close(leaver.fd);
         leaver.fd = -1;
       }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    Handle holder(map), leaver(map), behind(map);
    ASSERT_EQ(holder.lock(), 0);
    ASSERT_EQ(leaver.lock(), isam::Locked);
    ASSERT_EQ(behind.lock(), isam::Locked);
    ASSERT_EQ(behind.ahead(), 1);
    w.leave(holder, leaver);
    EXPECT_EQ(behind.ahead(), 0);
  }
}

TEST_F(LockLine, AProcessThatDiesLeavesNoPlaceBehind) {
  Handle holder(map), behind(map);
  ASSERT_EQ(holder.lock(), 0);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t waiter = child([&] {
    Handle mine(map);
    if (mine.lock() != isam::Locked) ::_exit(1);
    const char c = 1;
    (void)!::write(ready[1], &c, 1);
    ::pause(); // until killed
    ::_exit(0);
  });
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(behind.lock(), isam::Locked);
  EXPECT_EQ(behind.ahead(), 1);
  ::kill(waiter, SIGKILL);
  ::waitpid(waiter, nullptr, 0);
  EXPECT_EQ(behind.ahead(), 0);
  ::close(ready[0]);
  ::close(ready[1]);
}

// A handle asking while another stands in line lets that one in first, and it does so from a
// place of its own: a holder letting go meanwhile finds it waiting too.
TEST_F(LockLine, OneHoldingBackForTheFirstInLineStandsInLineMeanwhile) {
  Handle holder(map), first(map), asker(map), onlooker(map);
  ASSERT_EQ(holder.lock(), 0);
  ASSERT_EQ(first.lock(), isam::Locked);
  ASSERT_EQ(holder.unlock(), 0);

  std::atomic<int16_t> asked{-1};
  std::thread asking([&] { asked = asker.lock().code(); });
  // The first in line does not ask again until the asker stands behind it.
  while (onlooker.ahead() < 2 && asked == -1) std::this_thread::yield();
  EXPECT_EQ(asked, -1) << "the asker took the lock without standing in line";
  EXPECT_EQ(first.lock(), 0);
  asking.join();
  EXPECT_EQ(asked, isam::Locked);
  EXPECT_EQ(asker.ahead(), 0);
}

// The first in line never asks again: the next one holds back only for a moment, then goes on.
TEST_F(LockLine, AWaiterThatNeverAsksAgainHoldsNobodyUpForLong) {
  Handle holder(map), gone(map), next(map);
  ASSERT_EQ(holder.lock(), 0);
  ASSERT_EQ(gone.lock(), isam::Locked);
  ASSERT_EQ(holder.unlock(), 0);
  EXPECT_EQ(next.lock(), 0);
  EXPECT_EQ(gone.lock(), isam::Locked);
}

// A place the system refuses for another reason than another handle taking it first (here a
// descriptor that cannot take exclusive locks) ends the call with an error: only contention is
// tried again, anything else would be refused for ever.
TEST_F(LockLine, APlaceTheSystemRefusesIsAnErrorNotAnEndlessRetry) {
  Handle holder(map), first(map);
  ASSERT_EQ(holder.lock(), 0);
  ASSERT_EQ(first.lock(), isam::Locked); // and stands in line
  const int readOnly = ::open(map.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(readOnly, 0);
  RecordLocks locks;
  EXPECT_EQ(locks.lock(readOnly, "iv"), isam::IoError);
  EXPECT_EQ(locks.waitingAhead(readOnly, "iv"), 1); // it left no place behind
  ::close(readOnly);
  EXPECT_EQ(first.ahead(), 0);
}

} // namespace
