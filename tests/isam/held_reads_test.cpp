// A run of reads under one read lock: while it is held nobody else commits to the file, and
// nothing this process does through the handle (a write, a unit, a close) is left waiting on it.
#include "isam_test_util.h"

#include <gtest/gtest.h>

using isamtest::numberedKey;
using isamtest::present;
using isamtest::TempDir;

namespace {

isam::Status heldReadsPut(int32_t h, int i) { return VmxPut(h, numberedKey(i), {int32_t(i), std::string("x")}, isam::InsertOrReplace); }

// A file of ten records, a second handle on it, and a connection to it that never waits: its
// commit fails at once while anyone holds a read lock on the file.
struct HeldFile {
  TempDir dir;
  std::string path = dir.file("hr");
  int32_t h = 0;
  int32_t second = 0;
  sqlite3* other = nullptr;

  HeldFile() {
    EXPECT_EQ(VmxCreate(path, 8, 0, 0, 0, "&,$"), 0);
    EXPECT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    EXPECT_EQ(VmxOpen(path, 0, 3, second, ""), 0);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(heldReadsPut(h, i), 0);
    EXPECT_EQ(sqlite3_open_v2((path + ".ISD").c_str(), &other, SQLITE_OPEN_READWRITE, isam::detail::vfsName()),
              SQLITE_OK);
    isam::detail::registerEngineSql(other);
  }
  ~HeldFile() {
    sqlite3_close_v2(other);
    EXPECT_EQ(VmxClose(second), 0);
    if (h) { EXPECT_EQ(VmxClose(h), 0); }
  }
  // Whether the other connection can write the file now.
  bool othersCanCommit() {
    if (sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    sqlite3_exec(other, "DELETE FROM records WHERE k = 'none'", nullptr, nullptr, nullptr);
    const bool committed = sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!committed) sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    return committed;
  }
};

TEST(HeldReads, FindsShareOneReadLockUntilTheLastRelease) {
  HeldFile f;
  ASSERT_EQ(isam::holdReads(f.h), 0);
  ASSERT_EQ(isam::holdReads(f.h), 0);
  EXPECT_TRUE(f.othersCanCommit()) << "the lock is taken by the first read, not by the hold";
  for (int i = 1; i <= 10; ++i) ASSERT_TRUE(present(f.h, i));
  EXPECT_FALSE(present(f.h, 11));
  EXPECT_FALSE(f.othersCanCommit());
  ASSERT_EQ(isam::releaseReads(f.h), 0);
  EXPECT_FALSE(f.othersCanCommit()) << "an inner release keeps the outer hold";
  ASSERT_EQ(isam::releaseReads(f.h), 0);
  EXPECT_TRUE(f.othersCanCommit());
  EXPECT_EQ(isam::releaseReads(f.h), isam::BadArgument);
  EXPECT_EQ(isam::holdReads(9999), isam::BadHandle);
}

// Whatever ends a hold early leaves the file free for others, and a write through the held
// handle is durable and seen by another handle at once, not at the release.
TEST(HeldReads, AWriteACloseOrAUnitEndsTheHold) {
  HeldFile f;

  ASSERT_EQ(isam::holdReads(f.h), 0);
  ASSERT_TRUE(present(f.h, 1));
  ASSERT_EQ(heldReadsPut(f.h, 20), 0);
  EXPECT_TRUE(present(f.second, 20));
  EXPECT_TRUE(f.othersCanCommit());
  ASSERT_EQ(isam::releaseReads(f.h), 0);

  ASSERT_EQ(isam::holdReads(f.h), 0);
  ASSERT_TRUE(present(f.h, 1));
  ASSERT_EQ(VmxDelete(f.h, numberedKey(20)), 0);
  EXPECT_FALSE(present(f.second, 20));
  ASSERT_EQ(isam::releaseReads(f.h), 0);

  // A unit taking the handle commits: it is not kept waiting by the handle's own hold.
  ASSERT_EQ(isam::holdReads(f.h), 0);
  ASSERT_TRUE(present(f.h, 1));
  ASSERT_EQ(isam::beginUnit({f.h}), 0);
  ASSERT_EQ(heldReadsPut(f.h, 21), 0);
  ASSERT_EQ(isam::commitUnit(), 0);
  EXPECT_TRUE(present(f.second, 21));
  ASSERT_EQ(isam::releaseReads(f.h), 0);

  ASSERT_EQ(isam::holdReads(f.h), 0);
  ASSERT_TRUE(present(f.h, 1));
  ASSERT_EQ(VmxClose(f.h), 0);
  f.h = 0;
  EXPECT_TRUE(f.othersCanCommit());
}

// Inside a bulk transaction the hold adds nothing, and its release commits nothing.
TEST(HeldReads, InsideABulkTransactionTheHoldLeavesItAlone) {
  HeldFile f;
  ASSERT_EQ(isam::beginTransaction(f.h), 0);
  ASSERT_EQ(heldReadsPut(f.h, 30), 0);
  ASSERT_EQ(isam::holdReads(f.h), 0);
  ASSERT_TRUE(present(f.h, 30));
  ASSERT_EQ(isam::releaseReads(f.h), 0);
  EXPECT_FALSE(present(f.second, 30));
  ASSERT_EQ(isam::rollbackTransaction(f.h), 0);
  EXPECT_FALSE(present(f.h, 30));
}

} // namespace
