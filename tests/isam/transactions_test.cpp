// What the engine must get right around transactions, journals and locks when something goes
// wrong: a bulk transaction spoilt by a full disk, a writer killed in its commit, a journal left
// behind, a map rebuilt under held locks, a writer that never pauses.
#include "isam_test_util.h"

#include "isam/snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

using isam::Record;
using isamtest::integrityOk;
using isamtest::child;
using isamtest::TempDir;
using isamtest::waitExit;

namespace {

std::string key(int i) { return isamtest::numberedKey(i); }
using isamtest::present;

isam::Status put(int32_t h, int i) { return VmxPut(h, key(i), {int32_t(i), std::string(200, 'x')}, isam::InsertOrReplace); }

// A put that hits a full disk spoils the whole bulk transaction: nothing later in it may be
// written on its own, and commit and rollback both say what happened.
TEST(BulkTransactions, AFailedPutSpoilsTheTransactionUntilItEnds) {
  TempDir dir;
  const std::string path = dir.file("ct");
  ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, "&,$"), 0);
  int32_t h;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  ASSERT_EQ(isam::beginTransaction(h), 0);
  for (int i = 1; i <= 2000; ++i) ASSERT_EQ(put(h, i), 0);
  ASSERT_EQ(isam::commitTransaction(h), 0);

  for (const bool commit : {true, false}) {
    ASSERT_EQ(isam::beginTransaction(h), 0);
    ASSERT_EQ(VmxDelete(h, key(1)), 0);
    // The last page of the file is not yet in the transaction's journal: its write fails.
    isam::setDiskFullFault(true);
    EXPECT_EQ(put(h, 1999), isam::DiskFull);
    isam::setDiskFullFault(false);
    EXPECT_EQ(put(h, 3000), isam::DiskFull);
    EXPECT_EQ(VmxDelete(h, key(2)), isam::DiskFull);
    EXPECT_EQ(commit ? isam::commitTransaction(h) : isam::rollbackTransaction(h), isam::DiskFull);
    EXPECT_TRUE(present(h, 1));
    EXPECT_TRUE(present(h, 2));
    EXPECT_FALSE(present(h, 3000));
    // The handle is usable again, in a transaction and out of one.
    ASSERT_EQ(isam::beginTransaction(h), 0);
    ASSERT_EQ(put(h, 3001), 0);
    ASSERT_EQ(isam::commitTransaction(h), 0);
    ASSERT_EQ(VmxDelete(h, key(3001)), 0);
  }
  EXPECT_EQ(VmxClose(h), 0);
  EXPECT_TRUE(integrityOk(path + ".ISD"));
}

// A writer dies in its commit with the file's change counter already raised on disk; the next
// reader rolls its journal back. A walk must not trust a read-ahead labelled with the dead
// writer's counter, which the next real commit makes current again.
TEST(ReadAhead, AWriterKilledInItsCommitDoesNotHideTheNextCommit) {
  TempDir dir;
  const std::string path = dir.file("mcc");
  ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, "&,$"), 0);
  int32_t walker, writer;
  ASSERT_EQ(VmxOpen(path, 0, 3, walker, ""), 0);
  ASSERT_EQ(VmxOpen(path, 0, 3, writer, ""), 0);
  for (int i = 1; i <= 5; ++i) ASSERT_EQ(put(writer, i * 10), 0);
  Record r;
  std::string k2, k3;
  ASSERT_EQ(VmxBOF(walker, 0), 0);
  ASSERT_EQ(VmxGet(walker, 0, isam::Next, {}, k2, k3, r), 0);
  EXPECT_EQ(k3, key(10));

  const pid_t pid = child([&] {
    int32_t h;
    if (VmxOpen(path, 0, 3, h, "").code() || isam::beginTransaction(h).code() || put(h, 1)) _exit(1);
    // The journal and the file's first page (with the raised counter) are written, then the disk
    // is full: the commit fails half-way and its own rollback cannot write either, which leaves
    // the file as a writer killed at that moment leaves it.
    isam::setDiskFullAfterWrites(5);
    if (isam::commitTransaction(h) == 0) _exit(2);
    _exit(0);
  });
  ASSERT_EQ(waitExit(pid), 0);
  ASSERT_GT(std::filesystem::file_size(path + ".ISF"), 0u); // the dead writer's journal is hot

  ASSERT_EQ(VmxGet(walker, 0, isam::Next, {}, k2, k3, r), 0);
  EXPECT_EQ(k3, key(20));
  ASSERT_EQ(put(writer, 60), 0);
  std::vector<std::string> rest;
  while (VmxGet(walker, 0, isam::Next, {}, k2, k3, r) == 0) rest.push_back(k3);
  EXPECT_EQ(rest, (std::vector<std::string>{key(30), key(40), key(50), key(60)}));
  EXPECT_FALSE(present(walker, 1));
  EXPECT_EQ(VmxClose(walker), 0);
  EXPECT_EQ(VmxClose(writer), 0);
  EXPECT_TRUE(integrityOk(path + ".ISD"));
}

// A journal a killed process left behind that is not hot (nothing in it to roll back) is
// cleared at the next open, so the file is back to its clean three-file state.
TEST(Journals, AColdJournalIsClearedAtOpen) {
  TempDir dir;
  const std::string path = dir.file("sd");
  ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, "&,$"), 0);
  int32_t h;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  ASSERT_EQ(put(h, 1), 0);
  EXPECT_EQ(VmxClose(h), 0);
  std::ofstream(path + ".ISF", std::ios::binary) << std::string(1024, '\0');
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  EXPECT_EQ(std::filesystem::file_size(path + ".ISF"), 0u);
  EXPECT_TRUE(present(h, 1));
  ASSERT_EQ(put(h, 2), 0);
  EXPECT_EQ(VmxClose(h), 0);
}

// A record lock outlives a rebuild of the map: a handle opened afterwards is still refused.
TEST(Locks, HeldAcrossARebuildOfTheMap) {
  TempDir dir;
  const std::string path = dir.file("pr");
  ASSERT_EQ(VmxCreate(path, 10, 0, 0, 0, "&,$"), 0);
  int32_t holder, later;
  ASSERT_EQ(VmxOpen(path, 0, 3, holder, ""), 0);
  ASSERT_EQ(VmxLock(holder, "iv"), 0);
  int32_t zero = 0, count = 0;
  ASSERT_EQ(VTMakeMap(path + ".isd", zero, count), 0);
  ASSERT_EQ(VmxOpen(path, 0, 3, later, ""), 0);
  EXPECT_EQ(VmxLock(later, "iv"), isam::Locked);
  ASSERT_EQ(VmxUnlock(holder, "iv"), 0);
  EXPECT_EQ(VmxLock(later, "iv"), 0);
  EXPECT_EQ(VmxClose(holder), 0);
  EXPECT_EQ(VmxClose(later), 0);
}

// Another process puts without ever pausing; a reader still walks 20,000 records through, again
// and again, while the writer goes on putting. The verdict is what the two processes did, never a
// clock: the engine's busy time-out is lifted for the test (a busy machine may keep either process
// off its core for seconds), the writer stops only when the reader says so (or when the reader is
// gone), and it tells how many puts it made, so a reader that starved it, or one it starved, fails.
TEST(Fairness, AReaderWalksWhileAWriterNeverPauses) {
  const int64_t busyTimeout = isam::detail::setBusyTimeoutForTests(int64_t(24) * 3600 * 1000);
  TempDir dir;
  const std::string path = dir.file("iv");
  ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, "&,$"), 0);
  const int records = 20000;
  {
    int32_t h;
    ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    ASSERT_EQ(isam::beginTransaction(h), 0);
    for (int i = 1; i <= records; ++i) ASSERT_EQ(VmxPut(h, key(i), {int32_t(i), std::string("x")}, 1), 0);
    ASSERT_EQ(isam::commitTransaction(h), 0);
    EXPECT_EQ(VmxClose(h), 0);
  }
  int stop[2], started[2], made[2];
  ASSERT_EQ(pipe(stop), 0);
  ASSERT_EQ(pipe(started), 0);
  ASSERT_EQ(pipe(made), 0);
  fcntl(stop[0], F_SETFL, O_NONBLOCK);
  const pid_t reader = getpid();
  const pid_t writer = child([&] {
    int32_t h;
    if (VmxOpen(path, 0, 3, h, "").code()) _exit(1);
    for (int i = 0;; ++i) {
      if (VmxPut(h, key(i % records + 1), {int32_t(-i), std::string("y")}, isam::Rewrite).code()) _exit(2);
      if (i == 0) (void)!write(started[1], "s", 1);
      char c;
      if (read(stop[0], &c, 1) == 1) {
        const int puts = i + 1;
        _exit(write(made[1], &puts, sizeof puts) == sizeof puts ? 0 : 4);
      }
      if (getppid() != reader) _exit(3);
    }
  });
  char c;
  ASSERT_EQ(read(started[0], &c, 1), 1);
  const int64_t waitsBefore = isam::detail::waitsSoFar();
  int32_t h;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  for (int walk = 0; walk < 3; ++walk) {
    Record r;
    std::string k2, k3;
    int count = 0;
    EXPECT_EQ(VmxBOF(h, 0), 0);
    int16_t st;
    while ((st = VmxGet(h, 0, isam::Next, {}, k2, k3, r).code()) == 0) ++count;
    ASSERT_EQ(st, isam::NotFound);
    EXPECT_EQ(count, records);
  }
  EXPECT_EQ(VmxClose(h), 0);
  ASSERT_EQ(write(stop[1], "x", 1), 1);
  EXPECT_EQ(waitExit(writer), 0) << "the writer was not still writing when the walks were done";
  int puts = 0;
  EXPECT_EQ(read(made[0], &puts, sizeof puts), ssize_t(sizeof puts));
  EXPECT_GT(puts, 1) << "the writer was kept from writing while the reader walked";
  std::printf("the writer put %d times; the reader waited %lld times\n", puts,
              static_cast<long long>(isam::detail::waitsSoFar() - waitsBefore));
  EXPECT_TRUE(integrityOk(path + ".ISD"));
  isam::detail::setBusyTimeoutForTests(busyTimeout);
}


// Another connection holds the file exclusive until a connection waiting for it is seen marking
// the file's gate (or for 15 seconds at most).
class HeldUntilWaitedFor {
 public:
  explicit HeldUntilWaitedFor(const std::string& path) {
    EXPECT_EQ(sqlite3_open_v2((path + ".ISD").c_str(), &holder_, SQLITE_OPEN_READWRITE, isam::detail::vfsName()),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(holder_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    release_ = std::thread([this, ism = path + ".ISM"] {
      const int fd = ::open(ism.c_str(), O_RDONLY | O_CLOEXEC);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
      while (!(sawWaiting_ = isam::detail::readersWaiting(fd)) && std::chrono::steady_clock::now() < deadline)
        usleep(100);
      ::close(fd);
      sqlite3_exec(holder_, "ROLLBACK", nullptr, nullptr, nullptr);
    });
  }
  ~HeldUntilWaitedFor() { sawWaiting(); }
  // Whether somebody waited; the hold has ended once it answers.
  bool sawWaiting() {
    if (release_.joinable()) release_.join();
    if (holder_) sqlite3_close_v2(std::exchange(holder_, nullptr));
    return sawWaiting_;
  }

 private:
  sqlite3* holder_ = nullptr;
  bool sawWaiting_ = false;
  std::thread release_;
};

// A file of fifty records and a handle on it, which the test makes wait for another connection.
struct FiftyRecords {
  TempDir dir;
  std::string path = dir.file("gt");
  int32_t h = 0;
  FiftyRecords() {
    EXPECT_EQ(VmxCreate(path, 8, 0, 0, 0, "&,$"), 0);
    EXPECT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    for (int i = 1; i <= 50; ++i) EXPECT_EQ(put(h, i), 0);
  }
  ~FiftyRecords() { EXPECT_EQ(VmxClose(h), 0); }
};

// Whether a connection of this process still marks the gate of the file at `path`, as another
// process's writer sees it before each transaction.
bool gateMarked(const std::string& path) {
  const int fd = ::open((path + ".ISM").c_str(), O_RDONLY | O_CLOEXEC);
  const bool marked = fd < 0 || isam::detail::readersWaiting(fd);
  if (fd >= 0) ::close(fd);
  return marked;
}

// A scan kept waiting by another connection's exclusive hold marks the file's gate so writers let
// it in; once it has run, the mark goes with it. Otherwise every writer would hold back before
// each of its transactions for as long as the scanning handle stays idle.
TEST(Fairness, AScanThatWaitedHoldsNoWriterBackAfterwards) {
  const FiftyRecords f;
  const std::string& path = f.path;
  const int32_t h = f.h;
  int rows = 0;
  isam::Status scanned;
  {
    HeldUntilWaitedFor held(path);
    scanned = isam::scan(h, {}, [&](const std::string&, const Record&) { return ++rows, true; });
    ASSERT_TRUE(held.sawWaiting()) << "the scan never waited";
  }
  EXPECT_EQ(scanned, 0);
  EXPECT_EQ(rows, 50);

  // The scanning handle now idles. A writer in another process, which checks the gate before each
  // transaction and holds back while it is marked, finds it clear and writes.
  const pid_t writer = child([&] {
    if (gateMarked(path)) _exit(2);
    int32_t w;
    if (VmxOpen(path, 0, 3, w, "").code()) _exit(3);
    for (int i = 1; i <= 3; ++i)
      if (put(w, 100 + i)) _exit(4);
    EXPECT_EQ(VmxClose(w), 0);
    _exit(0);
  });
  EXPECT_EQ(waitExit(writer), 0) << "exit 2: the gate was still marked after the scan";
  EXPECT_TRUE(present(h, 103));
}

// How many of `count` durable puts of new records (keys from `first` on), made by another
// process, waited for another connection or held back for one; -1 when one failed. Counted, not
// timed: a busy machine slows a put but never makes it wait for somebody.
int putsThatWaitedElsewhere(const std::string& path, int first, int count) {
  int results[2];
  if (pipe(results) != 0) return -1;
  const pid_t writer = child([&] {
    int32_t w;
    int waited = 0;
    if (VmxOpen(path, 0, 3, w, "").code()) _exit(1);
    for (int i = first; i < first + count; ++i) {
      bool thisWaited = false;
      if (isamtest::noticingWaits(thisWaited, [&] { return put(w, i); })) _exit(2);
      waited += thisWaited;
    }
    EXPECT_EQ(VmxClose(w), 0);
    _exit(write(results[1], &waited, sizeof waited) == sizeof waited ? 0 : 3);
  });
  ::close(results[1]);
  int waited = -1;
  if (read(results[0], &waited, sizeof waited) != sizeof waited || waitExit(writer) != 0) waited = -1;
  ::close(results[0]);
  return waited;
}

// The copy of a backup whose read lock had to wait leaves nothing held once it has returned: no
// mark on the gate, so another process's saves go straight through as before the copy rather
// than each holding back (a fifth of a second) while the copying handle idles. With the handle
// idle nobody else touches the file, so not one put may wait, before the copy or after it.
TEST(Fairness, ACopyThatWaitedHoldsNoWriterBackAfterwards) {
  const FiftyRecords f;
  const std::string& path = f.path;
  const int kPuts = 9;
  ASSERT_EQ(putsThatWaitedElsewhere(path, 1000, kPuts), 0) << "puts waited before the copy";

  const std::string copy = f.dir.file("copy.ISD");
  {
    HeldUntilWaitedFor held(path);
    size_t failed = 99;
    ASSERT_EQ(isam::copyAsOneState({{f.h, copy}}, failed), 0);
    ASSERT_TRUE(held.sawWaiting()) << "the copy never waited";
  }
  EXPECT_FALSE(gateMarked(path));
  EXPECT_EQ(putsThatWaitedElsewhere(path, 2000, kPuts), 0) << "of " << kPuts << " puts after the copy";
  EXPECT_TRUE(integrityOk(copy));
}

// A backup's copy whose writes a signal breaks off (before a byte is written, or after part of
// them) goes on where it stopped and comes out byte for byte the file; a write that fails for
// the disk's sake fails the copy.
TEST(Backup, ACopyWhoseWritesAreInterruptedComesOutWhole) {
  const FiftyRecords f;
  const auto bytesOf = [](const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  int calls = 0, interrupted = 0;
  isam::detail::setCopyWrite([&](int fd, const void* data, size_t size) -> ssize_t {
    switch (calls++ % 3) {
      case 0: ++interrupted; errno = EINTR; return -1;
      case 1: return ::write(fd, data, std::min<size_t>(size, 1000)); // cut short by the signal
      default: return ::write(fd, data, size);
    }
  });
  const std::string copy = f.dir.file("copy.ISD");
  size_t failed = 99;
  EXPECT_EQ(isam::copyAsOneState({{f.h, copy}}, failed), 0);
  EXPECT_GT(interrupted, 1);
  EXPECT_EQ(bytesOf(copy), bytesOf(f.path + ".ISD"));

  isam::detail::setCopyWrite([](int, const void*, size_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  });
  const std::string full = f.dir.file("full.ISD");
  EXPECT_EQ(isam::copyAsOneState({{f.h, full}}, failed), isam::DiskFull);
  EXPECT_EQ(failed, 0u);
  isam::detail::setCopyWrite({});
}

} // namespace
