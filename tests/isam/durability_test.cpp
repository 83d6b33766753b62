// The engine under other processes, crashes, a full disk and a damaged map: what the program's
// data must survive.
#include "isam/internal.h"
#include "isam_test_util.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using isam::Record;
using isamtest::integrityOk;
using isamtest::child;
using isamtest::TempDir;
using isamtest::waitExit;

namespace {

TEST(Locks, HeldByAnotherProcessUntilItDies) {
  TempDir dir;
  const std::string path = dir.file("2024abpr");
  ASSERT_EQ(VmxCreate(path, 10, 0, 0, 0, "&,$"), 0);
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t pid = child([&] {
    int32_t h;
    if (VmxOpen(path, 0, 3, h, "").code() || VmxLock(h, "iv").code()) _exit(1);
    char c = 1;
    (void)!write(ready[1], &c, 1);
    (void)!read(go[0], &c, 1); // wait to be killed
    _exit(0);
  });
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  int32_t h;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  EXPECT_EQ(VmxLock(h, "iv"), isam::Locked);
  EXPECT_EQ(VmxLock(h, "conto"), 0); // another record is free
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  EXPECT_EQ(VmxLock(h, "iv"), 0);
  EXPECT_EQ(VmxUnlock(h, "iv"), 0);
  EXPECT_EQ(VmxClose(h), 0);
}

TEST(Locks, TwoHandlesInOneProcessConflict) {
  TempDir dir;
  const std::string path = dir.file("pr");
  ASSERT_EQ(VmxCreate(path, 10, 0, 0, 0, "&,$"), 0);
  int32_t a, b;
  ASSERT_EQ(VmxOpen(path, 0, 3, a, ""), 0);
  ASSERT_EQ(VmxOpen(path, 0, 3, b, ""), 0);
  ASSERT_EQ(VmxLock(a, "iv"), 0);
  EXPECT_EQ(VmxLock(b, "iv"), isam::Locked);
  ASSERT_EQ(VmxUnlock(a, "iv"), 0);
  EXPECT_EQ(VmxLock(b, "iv"), 0);
  // Closing a handle releases what it held.
  EXPECT_EQ(VmxClose(b), 0);
  EXPECT_EQ(VmxLock(a, "iv"), 0);
  EXPECT_EQ(VmxClose(a), 0);
}

TEST(Visibility, AWriteIsSeenByTheOtherProcessAtItsNextRead) {
  TempDir dir;
  const std::string path = dir.file("pc");
  ASSERT_EQ(VmxCreate(path, 5, 0, 0, 0, "x30$,#"), 0);
  int32_t h;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  ASSERT_EQ(VmxPut(h, "00051", {std::string("Rossi"), 1.0}, 0), 0);
  Record r;
  std::string k2, k3;
  ASSERT_EQ(VmxGet(h, 1, isam::Next, {}, k2, k3, r), 0);
  const pid_t pid = child([&] {
    int32_t c;
    if (VmxOpen(path, 0, 3, c, "").code()) _exit(1);
    if (VmxPut(c, "00052", {std::string("Rossini"), 2.0}, 1).code()) _exit(2);
    if (VmxPut(c, "00051", {std::string("Rossi"), 9.0}, 2).code()) _exit(3);
    _exit(0);
  });
  ASSERT_EQ(waitExit(pid), 0);
  ASSERT_EQ(VmxGet(h, 1, isam::Next, {}, k2, k3, r), 0);
  EXPECT_EQ(k3, "00052");
  ASSERT_EQ(VmxGet(h, 0, isam::Find, "00051", k2, k3, r), 0);
  EXPECT_EQ(std::get<double>(r[1]), 9.0);
  EXPECT_EQ(VmxClose(h), 0);
}

// Keys written in the same run as `i` (the child only deletes what it wrote itself, so the
// parent's record of acknowledged puts never misses a delete).
bool acknowledgedBefore(int key, int firstOfRun) { return key >= firstOfRun; }

// A child keeps writing and reports every put that returned 0; it is killed at a random
// moment. Every reported put must be there afterwards and the file must be sound.
TEST(Crash, EveryAcknowledgedPutSurvivesAKill) {
  TempDir dir;
  const std::string path = dir.file("2024abiv");
  const std::string tmpl = "$,x5$,$,x5$,#,$,$,#,$,#,x5$,$,x13$,x8$,#,#,$,$";
  ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, tmpl), 0);
  isam::Template t;
  EXPECT_TRUE(isam::Template::parse(tmpl, t));
  std::mt19937 rng(12345);
  std::set<int> acknowledged;
  int next = 1;
  const int runs = 200;
  for (int run = 0; run < runs; ++run) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const int first = next;
    const pid_t pid = child([&] {
      close(fds[0]);
      int32_t h;
      if (VmxOpen(path, 0, 3, h, "").code()) _exit(1);
      for (int i = first;; ++i) {
        const int mode = i % 3 == 0 ? 0 : 1;
        if (VmxPut(h, " " + std::to_string(i), isamtest::sampleRecord(t, "R" + std::to_string(i), i), mode) != 0) _exit(2);
        int32_t done = i;
        if (write(fds[1], &done, sizeof done) != sizeof done) _exit(3);
        if (i % 5 == 0 && acknowledgedBefore(i - 2, first)) {
          if (VmxDelete(h, " " + std::to_string(i - 2)) != 0) _exit(4);
          done = -(i - 2);
          if (write(fds[1], &done, sizeof done) != sizeof done) _exit(3);
        }
      }
    });
    close(fds[1]);
    // Let the child get going (its first acknowledgement), then kill it at a random moment.
    int32_t firstAck = 0;
    const bool started = read(fds[0], &firstAck, sizeof firstAck) == sizeof firstAck;
    usleep(static_cast<useconds_t>(rng() % 8000));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    int32_t done = firstAck, lastPut = 0;
    bool deleteAcknowledged = true;
    for (bool have = started; have; have = read(fds[0], &done, sizeof done) == sizeof done) {
      if (done > 0) {
        acknowledged.insert(done);
        lastPut = done;
        deleteAcknowledged = !(done % 5 == 0 && acknowledgedBefore(done - 2, first));
        next = done + 1;
      } else {
        acknowledged.erase(-done);
        deleteAcknowledged = true;
      }
    }
    // A delete under way when the child died may or may not have happened.
    if (!deleteAcknowledged) acknowledged.erase(lastPut - 2);
    close(fds[0]);
    // A put under way when the child died may or may not be there; the next run skips its key.
    ++next;
  }
  ASSERT_TRUE(integrityOk(path + ".ISD"));
  int32_t h;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  Record r;
  std::string k2, k3;
  for (int i : acknowledged) {
    ASSERT_EQ(VmxGet(h, 0, isam::Find, " " + std::to_string(i), k2, k3, r), 0) << i;
    EXPECT_EQ(std::get<std::string>(r[0]), "R" + std::to_string(i));
  }
  // The secondary indexes agree with the records.
  int walked = 0;
  while (VmxGet(h, 14, isam::Next, {}, k2, k3, r) == 0) ++walked;
  int all = 0;
  EXPECT_EQ(VmxBOF(h, 0), 0);
  while (VmxGet(h, 0, isam::Next, {}, k2, k3, r) == 0) ++all;
  EXPECT_EQ(walked, all);
  EXPECT_GE(all, static_cast<int>(acknowledged.size()));
  EXPECT_EQ(VmxClose(h), 0);
  EXPECT_GT(acknowledged.size(), 150u);
}

// A put killed at each of its disk operations in turn: the next open finds the old record or the
// new one, and the file's journal in place and empty. Where the put had written into the data
// already, its journal is hot and that open rolls it back: the old record is kept and the journal
// emptied, not removed.
TEST(Crash, APutKilledAtEachDiskOperationLeavesOldOrNewAndTheJournalEmpty) {
  TempDir dir;
  const std::string path = dir.file("cx");
  ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, "&,$"), 0);
  auto value = [&] {
    int32_t h;
    EXPECT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    Record r;
    std::string k2, k3;
    const int32_t v = VmxGet(h, 0, isam::Find, "k", k2, k3, r) == 0 ? std::get<int32_t>(r[0]) : -1;
    if (v != 1) {
      EXPECT_EQ(VmxPut(h, "k", {int32_t(1), std::string("old")}, isam::InsertOrReplace), 0);
    }
    EXPECT_EQ(VmxClose(h), 0);
    return v;
  };
  value();
  int rolledBack = 0;
  for (int operations = 0;; ++operations) {
    SCOPED_TRACE(operations);
    ASSERT_LT(operations, 200);
    const pid_t pid = child([&] {
      int32_t h;
      if (VmxOpen(path, 0, 3, h, "").code()) _exit(1);
      isam::detail::setCrashAfterDiskOperations(operations);
      if (VmxPut(h, "k", {int32_t(2), std::string("new")}, isam::Rewrite).code()) _exit(2);
    });
    const int exit = waitExit(pid);
    char first = 0;
    const bool hot = std::ifstream(path + ".ISF", std::ios::binary).get(first) && first != 0;
    const int32_t found = value(); // the next open; the old record put back for the next round
    ASSERT_TRUE(std::filesystem::exists(path + ".ISF"));
    EXPECT_EQ(std::filesystem::file_size(path + ".ISF"), 0u);
    if (hot) {
      EXPECT_EQ(found, 1);
      ++rolledBack;
    } else {
      EXPECT_TRUE(found == 1 || found == 2) << found;
    }
    if (exit == 0) {
      EXPECT_EQ(found, 2);
      break;
    }
    ASSERT_EQ(exit, isam::detail::kCrashExitCode);
  }
  EXPECT_GT(rolledBack, 0);
  EXPECT_TRUE(integrityOk(path + ".ISD"));
}

TEST(DiskFull, APutFailsWithElevenAndTheFileStaysIntact) {
  TempDir dir;
  const std::string path = dir.file("cx");
  ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, "x5$,#"), 0);
  int32_t h;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  for (int i = 1; i <= 20; ++i) ASSERT_EQ(VmxPut(h, " " + std::to_string(i), {std::string("A"), double(i)}, 0), 0);
  isam::setDiskFullFault(true);
  EXPECT_EQ(VmxPut(h, " 21", {std::string("B"), 21.0}, 0), isam::DiskFull);
  EXPECT_EQ(VmxPut(h, " 5", {std::string("B"), 55.0}, 0), isam::DiskFull);
  EXPECT_EQ(VmxDelete(h, " 6"), isam::DiskFull);
  isam::setDiskFullFault(false);
  Record r;
  std::string k2, k3;
  EXPECT_EQ(VmxGet(h, 0, isam::Find, " 21", k2, k3, r), isam::NotFound);
  ASSERT_EQ(VmxGet(h, 0, isam::Find, " 5", k2, k3, r), 0);
  EXPECT_EQ(std::get<double>(r[1]), 5.0);
  EXPECT_EQ(VmxGet(h, 0, isam::Find, " 6", k2, k3, r), 0);
  EXPECT_EQ(VmxPut(h, " 21", {std::string("B"), 21.0}, 0), 0);
  EXPECT_EQ(VmxClose(h), 0);
  EXPECT_TRUE(integrityOk(path + ".ISD"));
}

std::vector<std::string> walkAll(int32_t h, int index) {
  std::vector<std::string> out;
  Record r;
  std::string k2, k3;
  EXPECT_EQ(VmxBOF(h, index), 0);
  while (VmxGet(h, index, isam::Next, {}, k2, k3, r) == 0) out.push_back(k2 + "/" + k3);
  return out;
}

TEST(Rebuild, AMissingOrGarbledMapAndBrokenIndexesAreRestored) {
  TempDir dir;
  const std::string path = dir.file("2024ABsd");
  const std::string tmpl = "$,$,x5$,#,x8$,$,x13$,$,$,$,$,#,#";
  ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, tmpl), 0);
  isam::Template t;
  EXPECT_TRUE(isam::Template::parse(tmpl, t));
  int32_t h;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  EXPECT_EQ(isam::beginTransaction(h), 0);
  for (int i = 1; i <= 200; ++i) {
    Record r = isamtest::sampleRecord(t, "", i);
    r[2] = std::string("0") + std::to_string(1000 + i % 17);
    r[4] = "2024" + std::to_string(1000 + i % 12 + 1).substr(2) + "15";
    r[6] = std::get<std::string>(r[2]) + std::get<std::string>(r[4]);
    ASSERT_EQ(VmxPut(h, " " + std::to_string(i), r, 1), 0);
  }
  EXPECT_EQ(isam::commitTransaction(h), 0);
  std::map<int, std::vector<std::string>> before;
  for (int index : {0, 3, 5, 7}) before[index] = walkAll(h, index);
  EXPECT_EQ(VmxClose(h), 0);

  const std::string base = dir.file("2024absd");
  // Break every secondary index: wrong values in the index columns, one SQL index gone.
  {
    sqlite3* db;
    ASSERT_EQ(sqlite3_open_v2((base + ".ISD").c_str(), &db, SQLITE_OPEN_READWRITE, isam::detail::vfsName()), SQLITE_OK);
    isam::detail::registerEngineSql(db);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE records SET i3 = 'zz', i5 = '', i7 = k; DROP INDEX ix5;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  // And garble the map.
  std::ofstream(base + ".ISM", std::ios::trunc) << "garbage";
  EXPECT_EQ(VmxOpen(path, 0, 3, h, ""), isam::DamagedMap);

  std::string message;
  int32_t zero = 0, c1, c2;
  EXPECT_EQ(VTRebuild(base + ".isd", message, zero, c1, c2), isam::DamagedMap);
  EXPECT_EQ(VTMakeMap(base + ".isd", zero, c1), 0);
  ASSERT_EQ(VTRebuild(base + ".isd", message, zero, c1, c2), 0);
  EXPECT_EQ(message, "-EOF-,");
  EXPECT_EQ(c1, 200);

  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  for (int index : {0, 3, 5, 7}) EXPECT_EQ(walkAll(h, index), before[index]) << "index " << index;
  EXPECT_EQ(VmxClose(h), 0);

  // A deleted map is made again the same way.
  std::filesystem::remove(base + ".ISM");
  EXPECT_EQ(VTRebuild(base + ".isd", message, zero, c1, c2), isam::DamagedMap);
  EXPECT_EQ(VTMakeMap(base + ".isd", zero, c1), 0);
  EXPECT_EQ(VTRebuild(base + ".isd", message, zero, c1, c2), 0);
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  EXPECT_EQ(walkAll(h, 7), before[7]);
  EXPECT_EQ(VmxClose(h), 0);
  EXPECT_EQ(VTRebuild(dir.file("missing.isd"), message, zero, c1, c2), isam::FileMissing);
}

TEST(Rebuild, UnreadableRecordsAreNamedNotDropped) {
  TempDir dir;
  const std::string path = dir.file("tt");
  ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, "x8$,$"), 0);
  int32_t h;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  for (int i = 1; i <= 3; ++i) ASSERT_EQ(VmxPut(h, " " + std::to_string(i), {std::string("a"), std::string("b")}, 0), 0);
  EXPECT_EQ(VmxClose(h), 0);
  sqlite3* db;
  ASSERT_EQ(sqlite3_open_v2((path + ".ISD").c_str(), &db, SQLITE_OPEN_READWRITE, isam::detail::vfsName()), SQLITE_OK);
  isam::detail::registerEngineSql(db);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE records SET d = x'0102' WHERE k = ' 2'", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  Record r{std::string("keep"), std::string("me")};
  std::string k2, k3;
  EXPECT_EQ(VmxGet(h, 0, isam::Find, " 2", k2, k3, r), isam::Corrupt);
  EXPECT_EQ(std::get<std::string>(r[0]), "keep");
  EXPECT_EQ(VmxClose(h), 0);

  std::string message;
  int32_t zero = 0, c1, c2;
  ASSERT_EQ(VTRebuild(path + ".isd", message, zero, c1, c2), 0);
  EXPECT_EQ(message, "Record non leggibili:  2");
  EXPECT_EQ(c1, 3);
}

} // namespace
