// Units over several files: all of a unit or none of it, in every file, for the process that
// writes it, for other processes reading meanwhile, through kills and a full disk.
#include "isam_test_util.h"
#include "support/planted_journal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using isam::Record;
using isamtest::integrityOk;
using isamtest::child;
using isamtest::TempDir;
using isamtest::waitExit;

namespace {

// A registration in miniature: the counter "iv" of "pr" gives the unit its number n; "tt" and
// "iv" get nine lines each, "sd" one to three due dates, and the party default in "nx" is
// rewritten with n. Every record carries n, so a unit in part shows.
const char* const kFiles[] = {"tt", "iv", "sd", "nx", "pr"};
enum { TT, IV, SD, NX, PR, FileCount };
int dueCount(int n) { return n % 3 + 1; }
const int kLines[] = {9, 9, 0, 0, 0};

std::string lineKey(int n, int i) {
  char b[16];
  std::snprintf(b, sizeof b, "%07d%d", n, i);
  return b;
}

struct Books {
  TempDir dir;
  Books() {
    for (const char* name : kFiles) EXPECT_EQ(VmxCreate(path(name), 8, 0, 0, 0, name == std::string("iv") ? "&,x8$" : "&,$"), 0);
    int32_t h;
    EXPECT_EQ(VmxOpen(path("nx"), 0, 3, h, ""), 0);
    EXPECT_EQ(VmxPut(h, "marker", {int32_t(0), std::string()}, isam::InsertOnly), 0);
    EXPECT_EQ(VmxClose(h), 0);
  }
  std::string path(const std::string& name) const { return dir.file(name); }
};

struct Handles {
  int32_t h[FileCount] = {};
  explicit Handles(const Books& b) : Handles(b.dir) {}
  // The books' files in `folder` (a copy of their folder).
  explicit Handles(const TempDir& folder) {
    for (int i = 0; i < FileCount; ++i) EXPECT_EQ(VmxOpen(folder.file(kFiles[i]), 0, 3, h[i], ""), 0);
  }
  ~Handles() {
    for (int32_t x : h)
      if (x) { EXPECT_EQ(VmxClose(x), 0); }
  }
  std::vector<int32_t> all() const { return {h, h + FileCount}; }
  std::vector<int32_t> reversed() const { return {std::rbegin(h), std::rend(h)}; }
};

// Everything of unit n but the commit; n is taken from the counter inside the unit.
isam::Status fillUnit(const Handles& hs, int32_t& n) {
  Record r;
  std::string k2, k3;
  isam::Status st = VmxGet(hs.h[PR], 0, isam::Find, "iv", k2, k3, r);
  if (st != 0 && st != isam::NotFound) return st;
  n = st == 0 ? std::get<int32_t>(r[0]) + 1 : 1;
  if ((st = VmxPut(hs.h[PR], "iv", {n, std::string("iv")}, isam::InsertOrReplace).code())) return st;
  for (int f : {TT, IV})
    for (int i = 1; i <= kLines[f]; ++i)
      if ((st = VmxPut(hs.h[f], lineKey(n, i), {n, "L" + lineKey(n, i)}, isam::InsertOnly).code())) return st;
  for (int i = 1; i <= dueCount(n); ++i)
    if ((st = VmxPut(hs.h[SD], lineKey(n, i), {n, std::string("due")}, isam::InsertOnly).code())) return st;
  return VmxPut(hs.h[NX], "marker", {n, std::string()}, isam::Rewrite);
}

isam::Status runUnit(const Handles& hs, const std::vector<int32_t>& order, int32_t& n) {
  if (isam::Status st = isam::beginUnit(order)) return st;
  if (isam::Status st = fillUnit(hs, n)) return isam::firstFailure(st, isam::rollbackUnit());
  return isam::commitUnit();
}

// What the files hold, unit by unit.
struct State {
  std::map<int, int> lines[FileCount]; // unit -> records of it in tt, iv, sd
  int marker = -1, counter = 0;
};

State readState(const Handles& hs) {
  State s;
  Record r;
  std::string k2, k3;
  for (int f : {TT, IV, SD}) {
    EXPECT_EQ(VmxBOF(hs.h[f], 0), 0);
    while (VmxGet(hs.h[f], 0, isam::Next, {}, k2, k3, r) == 0) ++s.lines[f][std::get<int32_t>(r[0])];
  }
  if (VmxGet(hs.h[NX], 0, isam::Find, "marker", k2, k3, r) == 0) s.marker = std::get<int32_t>(r[0]);
  if (VmxGet(hs.h[PR], 0, isam::Find, "iv", k2, k3, r) == 0) s.counter = std::get<int32_t>(r[0]);
  return s;
}

// Units 1..highest, each whole in every file; the marker and the counter at the highest.
void expectWhole(const State& s) {
  const int highest = s.counter;
  EXPECT_EQ(s.marker, highest);
  for (int f : {TT, IV, SD}) {
    ASSERT_EQ(static_cast<int>(s.lines[f].size()), highest) << kFiles[f];
    for (const auto& [n, count] : s.lines[f]) {
      EXPECT_GE(n, 1);
      EXPECT_LE(n, highest);
      EXPECT_EQ(count, f == SD ? dueCount(n) : kLines[f]) << kFiles[f] << " unit " << n;
    }
  }
}

TEST(Units, OthersSeeAllOfAUnitAtItsCommitAndNothingOfARolledBackOne) {
  Books books;
  Handles hs(books), outside(books);
  int32_t n = 0;
  ASSERT_EQ(isam::beginUnit(hs.reversed()), 0);
  EXPECT_TRUE(isam::inUnit());
  ASSERT_EQ(fillUnit(hs, n), 0);
  EXPECT_EQ(n, 1);
  Record r;
  std::string k2, k3;
  // The unit reads its own writes, by key and through a walk of a secondary index; every other
  // handle sees the files as they were.
  EXPECT_EQ(VmxGet(hs.h[TT], 0, isam::Find, lineKey(1, 9), k2, k3, r), 0);
  EXPECT_EQ(VmxBOF(hs.h[IV], 2), 0);
  EXPECT_EQ(VmxGet(hs.h[IV], 2, isam::Next, {}, k2, k3, r), 0);
  EXPECT_EQ(k3, lineKey(1, 1));
  EXPECT_EQ(VmxGet(outside.h[TT], 0, isam::Find, lineKey(1, 9), k2, k3, r), isam::NotFound);
  // A scan through a unit's handle reads the unit's own connection, whichever file of the unit
  // it is; through another handle it sees the file as it was.
  auto scanned = [](int32_t h, int index) {
    int count = 0;
    EXPECT_EQ(isam::scan(h, {index, {}, {}, false}, [&](const std::string&, const Record&) { return ++count > 0; }), 0);
    return count;
  };
  EXPECT_EQ(scanned(hs.h[TT], 0), 9);
  EXPECT_EQ(scanned(hs.h[IV], 2), 9);
  EXPECT_EQ(scanned(outside.h[IV], 2), 0);
  {
    const State s = readState(outside);
    EXPECT_EQ(s.marker, 0);
    EXPECT_EQ(s.counter, 0);
  }
  ASSERT_EQ(isam::commitUnit(), 0);
  EXPECT_FALSE(isam::inUnit());
  expectWhole(readState(outside));
  EXPECT_EQ(readState(outside).counter, 1);

  // Rolled back: nothing of it anywhere, and its number is taken again by the next unit.
  ASSERT_EQ(isam::beginUnit(hs.all()), 0);
  ASSERT_EQ(fillUnit(hs, n), 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(isam::rollbackUnit(), 0);
  expectWhole(readState(outside));
  EXPECT_EQ(readState(hs).counter, 1);
  ASSERT_EQ(runUnit(hs, hs.all(), n), 0);
  EXPECT_EQ(n, 2);
  expectWhole(readState(outside));
}

TEST(Units, AProcessEndingWithoutCommitLeavesNothing) {
  Books books;
  const pid_t pid = child([&] {
    Handles hs(books);
    int32_t n;
    if (isam::beginUnit(hs.all()).code() || fillUnit(hs, n)) _exit(1);
    _exit(0); // no commit, no rollback, handles never closed
  });
  ASSERT_EQ(waitExit(pid), 0);
  Handles hs(books);
  const State s = readState(hs);
  EXPECT_EQ(s.counter, 0);
  expectWhole(s);
  int32_t n;
  ASSERT_EQ(runUnit(hs, hs.all(), n), 0);
  EXPECT_EQ(n, 1);
  for (const char* name : kFiles) EXPECT_TRUE(integrityOk(books.path(name) + ".ISD")) << name;
}

TEST(Units, BadInputIsRefusedAndLeavesTheUnitAsTheStatusSays) {
  Books books;
  Handles hs(books), outside(books);
  TempDir more;
  std::vector<int32_t> nine;
  for (int i = 0; i < 9; ++i) {
    const std::string p = more.file("f" + std::to_string(i));
    ASSERT_EQ(VmxCreate(p, 8, 0, 0, 0, "&"), 0);
    int32_t h;
    ASSERT_EQ(VmxOpen(p, 0, 3, h, ""), 0);
    nine.push_back(h);
  }
  int32_t closed;
  ASSERT_EQ(VmxOpen(books.path("tt"), 0, 3, closed, ""), 0);
  EXPECT_EQ(VmxClose(closed), 0);

  const struct {
    const char* what;
    std::vector<int32_t> handles;
    int16_t status;
  } begins[] = {
      {"the same handle twice", {hs.h[TT], hs.h[IV], hs.h[TT]}, 3},
      {"two handles on one file", {hs.h[TT], outside.h[TT]}, 3},
      {"a closed handle", {hs.h[TT], closed}, 5},
      {"more than eight files", nine, 3},
      {"no file", {}, 3},
  };
  for (const auto& c : begins) {
    EXPECT_EQ(isam::beginUnit(c.handles), c.status) << c.what;
    EXPECT_FALSE(isam::inUnit()) << c.what;
  }
  EXPECT_EQ(isam::commitUnit(), 3);
  EXPECT_EQ(isam::rollbackUnit(), 3);
  for (int32_t h : nine) EXPECT_EQ(VmxClose(h), 0);

  // Inside a unit: a nested begin, a write through a handle outside the unit on one of its files
  // and closing one of its handles are refused, and the unit goes on.
  ASSERT_EQ(isam::beginUnit({hs.h[TT], hs.h[PR]}), 0);
  ASSERT_EQ(VmxPut(hs.h[TT], lineKey(1, 1), {int32_t(1), std::string("a")}, 1), 0);
  EXPECT_EQ(isam::beginUnit({hs.h[IV]}), 3);
  EXPECT_EQ(VmxPut(outside.h[TT], lineKey(1, 2), {int32_t(1), std::string("b")}, 1), 3);
  EXPECT_EQ(VmxDelete(outside.h[TT], lineKey(1, 1)), 3);
  EXPECT_EQ(isam::beginTransaction(hs.h[TT]), 3);
  EXPECT_EQ(VmxClose(hs.h[TT]), 3);
  // A file outside the unit is written as usual.
  EXPECT_EQ(VmxPut(hs.h[SD], lineKey(1, 1), {int32_t(1), std::string("c")}, 1), 0);
  ASSERT_EQ(VmxPut(hs.h[TT], lineKey(1, 3), {int32_t(1), std::string("d")}, 1), 0);
  ASSERT_EQ(isam::commitUnit(), 0);
  Record r;
  std::string k2, k3;
  EXPECT_EQ(VmxGet(outside.h[TT], 0, isam::Find, lineKey(1, 1), k2, k3, r), 0);
  EXPECT_EQ(VmxGet(outside.h[TT], 0, isam::Find, lineKey(1, 2), k2, k3, r), isam::NotFound);
  EXPECT_EQ(VmxGet(outside.h[TT], 0, isam::Find, lineKey(1, 3), k2, k3, r), 0);
  EXPECT_EQ(VmxGet(outside.h[SD], 0, isam::Find, lineKey(1, 1), k2, k3, r), 0);
}

// The disk fills up in the middle of a unit, then at every write of a commit in turn.
TEST(Units, AFullDiskLeavesNothingOfTheUnitAndEveryFileWritable) {
  Books books;
  Handles hs(books), outside(books);
  int32_t n;
  ASSERT_EQ(runUnit(hs, hs.all(), n), 0);

  ASSERT_EQ(isam::beginUnit(hs.all()), 0);
  ASSERT_EQ(VmxPut(hs.h[TT], lineKey(2, 1), {int32_t(2), std::string()}, 1), 0);
  isam::setDiskFullFault(true);
  EXPECT_EQ(VmxPut(hs.h[IV], lineKey(2, 1), {int32_t(2), std::string()}, 1), isam::DiskFull);
  isam::setDiskFullFault(false);
  // The unit is spoilt: what follows reports the first failure and writes nothing.
  EXPECT_EQ(VmxPut(hs.h[SD], lineKey(2, 1), {int32_t(2), std::string()}, 1), isam::DiskFull);
  EXPECT_EQ(isam::commitUnit(), isam::DiskFull);
  expectWhole(readState(outside));
  EXPECT_EQ(readState(outside).counter, 1);

  int committedAt = -1;
  for (int writes = 0; writes < 200 && committedAt < 0; ++writes) {
    ASSERT_EQ(isam::beginUnit(hs.all()), 0);
    ASSERT_EQ(fillUnit(hs, n), 0);
    isam::setDiskFullAfterWrites(writes);
    const isam::Status st = isam::commitUnit();
    isam::setDiskFullFault(false);
    ASSERT_TRUE(st == 0 || st == isam::DiskFull) << st;
    if (st == 0) committedAt = writes;
    const State s = readState(outside);
    expectWhole(s);
    EXPECT_EQ(s.counter, st == 0 ? 2 : 1) << "after " << writes << " writes";
  }
  EXPECT_GT(committedAt, 5); // the commit's writes were each made to fail before it went through
  for (const char* name : kFiles) EXPECT_TRUE(integrityOk(books.path(name) + ".ISD")) << name;
  ASSERT_EQ(runUnit(hs, hs.all(), n), 0);
  EXPECT_EQ(n, 3);
  expectWhole(readState(outside));
  // No super-journal is left behind.
  for (const auto& e : std::filesystem::directory_iterator(books.dir.path))
    EXPECT_EQ(e.path().filename().string().find(".ISU"), std::string::npos) << e.path();
}

// Every record of every file as a fresh open reads it, the way a support tool or a workstation
// starting up would.
std::vector<std::string> freshDump(const Books& books) {
  std::vector<std::string> lines;
  for (const char* name : kFiles) {
    int32_t h = 0;
    EXPECT_EQ(VmxOpen(books.path(name), 0, 3, h, ""), 0) << name;
    Record r;
    std::string k2, k3;
    int16_t st;
    while ((st = VmxGet(h, 0, isam::Next, {}, k2, k3, r).code()) == 0) lines.push_back(std::string(name) + " " + k3);
    EXPECT_EQ(st, isam::NotFound) << name;
    EXPECT_EQ(VmxClose(h), 0);
  }
  return lines;
}

// A unit that deletes (a registration cancelled) on a disk that fills at each write of its commit
// in turn, then at each write after its commit: the status it reports is what it left. Failed:
// every file as before, for fresh opens and for handles open all along; done: all of it gone, and
// what fails after it touches nothing of it.
TEST(Units, ADeletingUnitFailsOnlyWhenItLeftEveryFileAsItWas) {
  Books books;
  Handles hs(books), outside(books);
  int32_t n;
  ASSERT_EQ(runUnit(hs, hs.all(), n), 0);
  ASSERT_EQ(runUnit(hs, hs.all(), n), 0);
  const std::vector<std::string> before = freshDump(books);
  const auto deleteUnitOne = [&] {
    if (isam::Status st = isam::beginUnit({hs.h[SD], hs.h[IV]}).code()) return st;
    for (int i = 1; i <= kLines[IV]; ++i)
      if (isam::Status st = VmxDelete(hs.h[IV], lineKey(1, i)).code()) return st;
    for (int i = 1; i <= dueCount(1); ++i)
      if (isam::Status st = VmxDelete(hs.h[SD], lineKey(1, i)).code()) return st;
    return isam::Status(isam::Ok);
  };
  int committedAt = -1;
  for (int writes = 0; committedAt < 0; ++writes) {
    ASSERT_LT(writes, 300);
    SCOPED_TRACE(testing::Message() << "disk full after " << writes << " writes of the commit");
    ASSERT_EQ(deleteUnitOne(), 0);
    isam::setDiskFullAfterWrites(writes);
    const isam::Status st = isam::commitUnit();
    isam::setDiskFullFault(false);
    ASSERT_TRUE(st == 0 || st == isam::DiskFull) << st;
    const State s = readState(outside);
    const std::vector<std::string> after = freshDump(books);
    if (st == 0) {
      committedAt = writes;
      EXPECT_EQ(s.lines[IV].count(1), 0u);
      EXPECT_EQ(s.lines[SD].count(1), 0u);
      EXPECT_EQ(after.size(), before.size() - kLines[IV] - dueCount(1));
    } else {
      ASSERT_EQ(after, before);
      expectWhole(s);
    }
  }
  EXPECT_GT(committedAt, 3);
  const std::vector<std::string> done = freshDump(books);
  // The disk fills right after the commit: the next unit fails whole and the deletion stays.
  for (int writes = 0; writes < 4; ++writes) {
    ASSERT_EQ(isam::beginUnit({hs.h[SD], hs.h[IV]}), 0);
    ASSERT_EQ(VmxDelete(hs.h[IV], lineKey(2, 1)), 0);
    isam::setDiskFullAfterWrites(writes);
    EXPECT_EQ(isam::commitUnit(), isam::DiskFull);
    isam::setDiskFullFault(false);
    EXPECT_EQ(freshDump(books), done);
  }
  for (const char* name : kFiles) EXPECT_TRUE(integrityOk(books.path(name) + ".ISD")) << name;
  for (const auto& e : std::filesystem::directory_iterator(books.dir.path))
    EXPECT_EQ(e.path().filename().string().find(".ISU"), std::string::npos) << e.path();
}

// Another handle in the middle of a walk (its read-ahead batch in hand) sees the unit once it
// commits, and a handle walking inside the unit sees its own writes.
TEST(Units, ReadAheadFollowsAUnit) {
  Books books;
  Handles hs(books), walker(books);
  for (int i = 0; i < 300; i += 2) ASSERT_EQ(VmxPut(hs.h[TT], lineKey(i, 0), {int32_t(i), std::string()}, 1), 0);
  Record r;
  std::string k2, k3;
  auto step = [&](int32_t h) {
    EXPECT_EQ(VmxGet(h, 0, isam::Next, {}, k2, k3, r), 0);
    return k3;
  };
  EXPECT_EQ(VmxBOF(walker.h[TT], 0), 0);
  EXPECT_EQ(VmxBOF(hs.h[TT], 0), 0);
  EXPECT_EQ(step(walker.h[TT]), lineKey(0, 0));
  EXPECT_EQ(step(hs.h[TT]), lineKey(0, 0));
  ASSERT_EQ(isam::beginUnit({hs.h[TT], hs.h[SD]}), 0);
  ASSERT_EQ(VmxPut(hs.h[TT], lineKey(1, 0), {int32_t(1), std::string()}, 1), 0);
  ASSERT_EQ(VmxPut(hs.h[TT], lineKey(3, 0), {int32_t(3), std::string()}, 1), 0);
  EXPECT_EQ(step(hs.h[TT]), lineKey(1, 0));
  EXPECT_EQ(step(walker.h[TT]), lineKey(2, 0)); // not committed yet
  ASSERT_EQ(isam::commitUnit(), 0);
  EXPECT_EQ(step(walker.h[TT]), lineKey(3, 0));
  EXPECT_EQ(step(hs.h[TT]), lineKey(2, 0));
  EXPECT_EQ(step(hs.h[TT]), lineKey(3, 0));
  EXPECT_EQ(step(hs.h[TT]), lineKey(4, 0));
}

// A child runs units and is killed at random moments, during the commit as well; every unit it
// reported committed is there, the one under way whole or absent, the files sound.
TEST(Crash, AKilledUnitIsWholeOrAbsentInEveryFile) {
  Books books;
  std::mt19937 rng(4242);
  int acknowledged = 0;
  const int runs = 200;
  for (int run = 0; run < runs; ++run) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = child([&] {
      close(fds[0]);
      Handles hs(books);
      for (;;) {
        int32_t n;
        if (runUnit(hs, hs.all(), n)) _exit(2);
        if (write(fds[1], &n, sizeof n) != sizeof n) _exit(3);
      }
    });
    close(fds[1]);
    int32_t n = 0;
    if (read(fds[0], &n, sizeof n) == sizeof n) acknowledged = n;
    usleep(static_cast<useconds_t>(rng() % 6000));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    while (read(fds[0], &n, sizeof n) == sizeof n) acknowledged = n;
    close(fds[0]);
    if (run % 20 == 19) {
      Handles hs(books);
      const State s = readState(hs);
      expectWhole(s);
      ASSERT_GE(s.counter, acknowledged);
    }
  }
  for (const char* name : kFiles) EXPECT_TRUE(integrityOk(books.path(name) + ".ISD")) << name;
  Handles hs(books);
  const State s = readState(hs);
  expectWhole(s);
  EXPECT_GE(s.counter, acknowledged);
  EXPECT_GE(acknowledged, runs / 2); // the runs did commit units, not only start them
}

// A unit's commit killed at each of its disk operations in turn: the next open of any one of its
// files leaves nothing in the folder but the files' own three disk files (no super-journal
// lingers), and the unit is whole or absent in every file.
TEST(Crash, AUnitKilledAtEachPointOfItsCommitLeavesOnlyTheFilesThemselves) {
  Books books;
  for (int operations = 0;; ++operations) {
    SCOPED_TRACE(operations);
    ASSERT_LT(operations, 2000);
    const pid_t pid = child([&] {
      Handles hs(books);
      int32_t n;
      if (isam::beginUnit(hs.all()).code() || fillUnit(hs, n)) _exit(1);
      isam::detail::setCrashAfterDiskOperations(operations);
      if (isam::commitUnit().code()) _exit(2);
    });
    const int exit = waitExit(pid);
    {
      int32_t h;
      ASSERT_EQ(VmxOpen(books.path(kFiles[operations % FileCount]), 0, 3, h, ""), 0);
      EXPECT_EQ(VmxClose(h), 0);
    }
    for (const auto& entry : std::filesystem::directory_iterator(books.dir.path)) {
      const std::string extension = entry.path().extension().string();
      EXPECT_TRUE(extension == ".ISD" || extension == ".ISF" || extension == ".ISM") << entry.path().filename();
    }
    Handles hs(books);
    expectWhole(readState(hs));
    if (exit == 0) break;
    ASSERT_EQ(exit, isam::detail::kCrashExitCode);
  }
  for (const char* name : kFiles) EXPECT_TRUE(integrityOk(books.path(name) + ".ISD")) << name;
}

// Every file of `from` copied into `to`, as moving a data folder after a crash does.
void copyFolder(const TempDir& from, const TempDir& to) {
  for (const auto& e : std::filesystem::directory_iterator(from.path))
    std::filesystem::copy_file(e.path(), to.path / e.path().filename(), std::filesystem::copy_options::overwrite_existing);
}

std::map<std::string, std::string> folderBytes(const TempDir& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder.path))
    out[e.path().filename().string()] = plantedjournal::bytesOf(e.path().string());
  return out;
}

// Under each limit of open descriptors, from fewer than the test holds to enough, the opening of
// `member` in a copy of the books' folder, as a unit's killed commit left it: whatever that answers,
// the folder then opens with the unit whole or absent in every file. A journal left unread for
// want of a descriptor is not one that no longer needs the super-journal.
void wholeUnderEveryDescriptorLimit(const Books& books, int member) {
  const auto held = int(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
  rlimit limits{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limits), 0);
  std::set<int> answers;
  for (int limit = held - 2; limit <= held + 24; ++limit) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    TempDir copy;
    copyFolder(books.dir, copy);
    const int answer = waitExit(child([&] {
      const rlimit low{rlim_t(limit), limits.rlim_max};
      if (setrlimit(RLIMIT_NOFILE, &low) != 0) _exit(100);
      int32_t h = 0;
      _exit(VmxOpen(copy.file(kFiles[member]), 0, 3, h, "").code());
    }));
    EXPECT_TRUE(answer == 0 || answer == isam::TooManyFiles) << answer;
    answers.insert(answer);
    Handles hs(copy);
    expectWhole(readState(hs));
  }
  EXPECT_TRUE(answers.count(0) && answers.count(isam::TooManyFiles));
}

std::vector<std::string> superJournalsOf(const TempDir& folder);
std::vector<std::string> superJournalsOf(const TempDir& folder) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder.path))
    if (e.path().filename().string().find(".ISU-") != std::string::npos) out.push_back(e.path().string());
  return out;
}

// A journal as a version that marked its journals without sealing them wrote it: that version's
// mark in the first header, zeros where the seals of its other synced sections are.
std::string asMarkedUnsealed(std::string journal) {
  using plantedjournal::get32;
  if (journal.size() < 32) return journal;
  journal.replace(28, 4, reinterpret_cast<const char*>(isam::detail::kEarlierJournalMark), 4);
  const uint32_t sector = get32(journal, 20), pageSize = get32(journal, 24);
  for (uint64_t at = 0; sector && at + 32 <= journal.size() && journal.compare(at, 8, plantedjournal::journalMagic()) == 0;) {
    if (at) journal.replace(at + 28, 4, 4, '\0');
    const uint64_t end = at + sector + uint64_t(get32(journal, at + 8)) * (pageSize + 8);
    at = (end + sector - 1) / sector * sector;
  }
  return journal;
}

// A unit's commit killed at each of its disk operations, its folder then copied elsewhere with
// whatever the kill left in it (the super-journal too): every file of the copy opens, whichever
// opens first, and the unit is whole or absent in all of them. Where the kill left journals
// naming the super-journal, a super-journal emptied, scrambled, listing other journals or not to
// be read is refused by every such member, and a member opened short of descriptors leaves the
// unit whole or absent; where the commit had deleted it, a member whose name record was
// changed or cut is refused; both leave every file as it was. Journals as a version that marked
// them without sealing them wrote them are played back: the unit is whole or absent.
TEST(Crash, AUnitKilledInItsCommitIsWholeOrAbsentWhereverItsFolderGoes) {
  using plantedjournal::bytesOf;
  using plantedjournal::put32;
  using plantedjournal::superNamedBy;
  using plantedjournal::writeBytes;
  Books books;
  const auto refusedByAll = [&](const std::function<void(const TempDir&)>& edit, const std::vector<int>& members,
                                int16_t refusal = isam::Corrupt) {
    TempDir copy;
    copyFolder(books.dir, copy);
    edit(copy);
    const auto bytes = folderBytes(copy);
    for (int f : members) {
      int32_t h = 0;
      EXPECT_EQ(VmxOpen(copy.file(kFiles[f]), 0, 3, h, ""), refusal) << kFiles[f];
    }
    EXPECT_TRUE(folderBytes(copy) == bytes);
  };
  bool superEdited = false, nameEdited = false, swept = false;
  for (int operations = 0;; ++operations) {
    SCOPED_TRACE(operations);
    ASSERT_LT(operations, 2000);
    const int exit = waitExit(child([&] {
      Handles hs(books);
      int32_t n;
      if (isam::beginUnit(hs.all()).code() || fillUnit(hs, n)) _exit(1);
      isam::detail::setCrashAfterDiskOperations(operations);
      if (isam::commitUnit().code()) _exit(2);
    }));
    for (int first = 0; first < FileCount; ++first) {
      SCOPED_TRACE(kFiles[first]);
      TempDir moved;
      copyFolder(books.dir, moved);
      for (int i = 0; i < FileCount; ++i) {
        int32_t h = 0;
        ASSERT_EQ(VmxOpen(moved.file(kFiles[(first + i) % FileCount]), 0, 3, h, ""), 0);
        EXPECT_EQ(VmxClose(h), 0);
      }
      Handles hs(moved);
      expectWhole(readState(hs));
    }
    // The members whose journals SQLite plays back (their first byte written) and name the
    // super-journal: those whose files the commit may have written.
    std::vector<int> naming;
    for (int f = 0; f < FileCount; ++f) {
      const std::string journal = bytesOf(books.path(kFiles[f]) + ".ISF");
      if (!journal.empty() && journal[0] != 0 && !superNamedBy(journal).empty()) naming.push_back(f);
    }
    const std::vector<std::string> supers = superJournalsOf(books.dir);
    if (supers.size() == 1 && !naming.empty()) {
      superEdited = true;
      const std::string name = std::filesystem::path(supers[0]).filename().string();
      const std::string listed = bytesOf(supers[0]);
      std::string scrambled = listed;
      std::mt19937 rng(operations);
      for (char& c : scrambled) c = char(rng());
      for (const std::string& content : {std::string(), scrambled, std::string("xx.ISD-journal") + '\0'}) {
        SCOPED_TRACE(content.size());
        refusedByAll([&](const TempDir& copy) { writeBytes(copy.file(name), content); }, naming);
      }
      {
        TempDir copy;
        copyFolder(books.dir, copy);
        for (int f : naming) {
          const std::string isf = copy.file(kFiles[f]) + ".ISF";
          writeBytes(isf, asMarkedUnsealed(bytesOf(isf)));
        }
        for (int f = 0; f < FileCount; ++f) {
          int32_t h = 0;
          ASSERT_EQ(VmxOpen(copy.file(kFiles[f]), 0, 3, h, ""), 0) << "journals as an earlier version wrote them";
          EXPECT_EQ(VmxClose(h), 0);
        }
        Handles hs(copy);
        expectWhole(readState(hs));
      }
      // One that cannot be read is not one that is gone: no member is played back alone.
      refusedByAll(
          [&](const TempDir& copy) {
            std::filesystem::remove(copy.file(name));
            std::filesystem::create_symlink(name, copy.file(name)); // a link to itself never opens
          },
          naming, isam::IoError);
      if (!swept && naming.size() == FileCount) {
        swept = true;
        wholeUnderEveryDescriptorLimit(books, naming[0]);
        // A member's journal that cannot be read may still need the super-journal: the opening of
        // another member neither removes it nor leaves that member to be taken as committed.
        TempDir copy;
        copyFolder(books.dir, copy);
        const std::string unread = copy.file(kFiles[naming[1]]) + ".ISF", aside = unread + "-aside";
        std::filesystem::rename(unread, aside);
        std::filesystem::create_symlink(std::filesystem::path(unread).filename(), unread);
        int32_t h = 0;
        if (VmxOpen(copy.file(kFiles[naming[0]]), 0, 3, h, "") == 0) { EXPECT_EQ(VmxClose(h), 0); }
        EXPECT_TRUE(std::filesystem::exists(copy.file(name)));
        std::filesystem::remove(unread);
        std::filesystem::rename(aside, unread);
        Handles hs(copy);
        expectWhole(readState(hs));
      }
    } else if (supers.empty() && !naming.empty()) {
      nameEdited = true;
      const std::string journal = books.path(kFiles[naming[0]]) + ".ISF", bytes = bytesOf(journal);
      const size_t size = bytes.size(), length = superNamedBy(bytes).size();
      std::string longer = bytes.substr(0, size - 16);
      put32(longer, uint32_t(length + 1));
      longer += bytes.substr(size - 12);
      struct Edit {
        const char* what;
        std::string bytes;
      };
      const auto flipped = [&](size_t at) {
        std::string b = bytes;
        b[at] = char(b[at] ^ 0x01);
        return b;
      };
      for (const Edit& e : std::vector<Edit>{{"a byte of the name", flipped(size - 16 - length + 3)},
                                             {"its length", longer},
                                             {"its sum", flipped(size - 9)},
                                             {"the magic after it", flipped(size - 1)},
                                             {"cut off", bytes.substr(0, size - 5)}}) {
        SCOPED_TRACE(e.what);
        refusedByAll([&](const TempDir& copy) { writeBytes(copy.file(kFiles[naming[0]]) + ".ISF", e.bytes); },
                     {naming[0]});
      }
    }
    {
      Handles hs(books); // settles what the kill left in the books' own folder
      expectWhole(readState(hs));
    }
    if (exit == 0) break;
    ASSERT_EQ(exit, isam::detail::kCrashExitCode);
  }
  EXPECT_TRUE(superEdited);
  EXPECT_TRUE(nameEdited);
  EXPECT_TRUE(swept);
}

// A reader process walks the files over and over while units commit: whatever it sees of a
// unit in one file is the whole of it there, and a marker read before a walk promises units the
// walk must find.
// A unit whose last member (in canonical order) holds more than its page cache, so that its pages
// reach its file before the commit: killed at each disk operation of the commit, its folder opens
// whole in every order of opening its members (a member its name was being appended to when the
// kill came, opened after the others, included), the unit whole or absent in each.
TEST(Crash, ALargeUnitKilledAtEachPointOfItsCommitOpensWholeInAnyOrder) {
  TempDir dir;
  const std::vector<std::string> members = {"2024abua", "2024abub", "2024abuc"};
  for (const std::string& m : members) ASSERT_EQ(VmxCreate(dir.file(m), 8, 0, 0, 0, "&,$"), 0);
  constexpr int kSpilled = 120; // records of the last member, some 1 KB each, past a 64 KiB cache
  const auto unitRecords = [&](const TempDir& folder) {
    std::vector<int> counts;
    for (const std::string& m : members) {
      int32_t h = 0;
      if (VmxOpen(folder.file(m), 0, 3, h, "") != 0) return std::vector<int>{-1};
      Record r;
      std::string k2, k3;
      int count = 0;
      for (isam::Status st = VmxBOF(h, 0); st == 0 && (st = VmxGet(h, 0, isam::Next, {}, k2, k3, r)) == 0;) ++count;
      EXPECT_EQ(VmxClose(h), 0);
      counts.push_back(count);
    }
    return counts;
  };
  int kills = 0;
  for (int operations = 0;; ++operations) {
    SCOPED_TRACE(operations);
    ASSERT_LT(operations, 3000);
    TempDir run;
    copyFolder(dir, run);
    const int exit = waitExit(child([&] {
      isam::detail::setCacheKiB(64);
      std::vector<int32_t> hs(members.size());
      for (size_t i = 0; i < members.size(); ++i)
        if (VmxOpen(run.file(members[i]), 0, 3, hs[i], "").code()) _exit(1);
      if (isam::beginUnit(hs).code()) _exit(1);
      for (size_t i = 0; i < members.size(); ++i)
        for (int k = 0; k < (i + 1 == members.size() ? kSpilled : 1); ++k)
          if (VmxPut(hs[i], isamtest::numberedKey(k), {int32_t(k), std::string(1000, char('a' + k % 26))}, 1).code()) _exit(1);
      isam::detail::setCrashAfterDiskOperations(operations);
      _exit(isam::commitUnit().code() ? 2 : 0);
    }));
    ASSERT_TRUE(exit == 0 || exit == isam::detail::kCrashExitCode) << exit;
    kills += exit != 0;
    std::vector<size_t> order = {0, 1, 2};
    do {
      SCOPED_TRACE(testing::Message() << "opened " << order[0] << order[1] << order[2]);
      TempDir copy;
      copyFolder(run, copy);
      for (size_t i : order) {
        int32_t h = 0;
        EXPECT_EQ(VmxOpen(copy.file(members[i]), 0, 3, h, ""), 0) << members[i];
        if (h) {
          EXPECT_EQ(VmxClose(h), 0);
        }
      }
      const std::vector<int> counts = unitRecords(copy);
      EXPECT_TRUE(counts == std::vector<int>({0, 0, 0}) || counts == std::vector<int>({1, 1, kSpilled}))
          << counts.size() << " " << counts.front() << " " << counts.back();
    } while (std::next_permutation(order.begin(), order.end()));
    if (exit == 0) break;
  }
  EXPECT_GT(kills, 0);
}

TEST(Concurrency, AReaderNeverSeesAUnitInPart) {
  Books books;
  const int units = 150;
  const pid_t writer = child([&] {
    Handles hs(books);
    for (int i = 0; i < units; ++i) {
      int32_t n;
      if (runUnit(hs, hs.all(), n)) _exit(2);
    }
  });
  Handles hs(books);
  int walks = 0;
  bool writing = true;
  while (writing) {
    writing = waitpid(writer, nullptr, WNOHANG) == 0;
    Record r;
    std::string k2, k3;
    ASSERT_EQ(VmxGet(hs.h[NX], 0, isam::Find, "marker", k2, k3, r), 0);
    const int before = std::get<int32_t>(r[0]);
    State s;
    for (int f : {TT, IV, SD}) {
      const int index = f == IV ? 2 : 0;
      EXPECT_EQ(VmxBOF(hs.h[f], index), 0);
      int16_t st;
      while ((st = VmxGet(hs.h[f], index, isam::Next, {}, k2, k3, r).code()) == 0) ++s.lines[f][std::get<int32_t>(r[0])];
      ASSERT_EQ(st, isam::NotFound);
    }
    ASSERT_EQ(VmxGet(hs.h[NX], 0, isam::Find, "marker", k2, k3, r), 0);
    const int after = std::get<int32_t>(r[0]);
    for (int f : {TT, IV, SD}) {
      for (int n = 1; n <= before; ++n) ASSERT_TRUE(s.lines[f].count(n)) << kFiles[f] << " lacks unit " << n;
      for (const auto& [n, count] : s.lines[f]) {
        ASSERT_LE(n, after) << kFiles[f];
        ASSERT_EQ(count, f == SD ? dueCount(n) : kLines[f]) << kFiles[f] << " unit " << n << " in part";
      }
    }
    ++walks;
  }
  int status = 0;
  waitpid(writer, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_GT(walks, 3);
  expectWhole(readState(hs));
  EXPECT_EQ(readState(hs).counter, units);
}

TEST(Concurrency, OppositeHandleOrdersNeitherDeadlockNorShareNumbers) {
  Books books;
  const int units = 40;
  auto worker = [&](bool reversed) {
    return child([&, reversed] {
      Handles hs(books);
      for (int i = 0; i < units; ++i) {
        int32_t n;
        if (isam::Status st = runUnit(hs, reversed ? hs.reversed() : hs.all(), n)) _exit(st.code());
      }
    });
  };
  const pid_t a = worker(false), b = worker(true);
  EXPECT_EQ(waitExit(a), 0);
  EXPECT_EQ(waitExit(b), 0);
  Handles hs(books);
  const State s = readState(hs);
  EXPECT_EQ(s.counter, 2 * units);
  expectWhole(s); // every number once, each unit whole
}

} // namespace
