// A data file grown past SQLite's lock byte (1 GiB in): the page there, which SQLite never writes
// and so carries no sum, is no damage to any check. The lock byte is moved near the start of the
// file for the test, as SQLite's own tests move it, so that a file of some hundred kilobytes grows
// past it; a file past the real one is bench_large_file's.
#include "isam/arriving_data_file.h"
#include "isam/file_check.h"
#include "isam/internal.h"
#include "isam/snapshot.h"
#include "isam_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using isamtest::TempDir;

namespace {

constexpr uint32_t kMovedLockByte = 64 << 10; // page 17 of 4 KiB pages
constexpr uint32_t kSqliteLockByte = 0x40000000;

// The lock byte moved for the length of a test (no connection open either side of it).
struct MovedLockByte {
  MovedLockByte() { isam::detail::setLockByteOffset(kMovedLockByte); }
  ~MovedLockByte() { isam::detail::setLockByteOffset(kSqliteLockByte); }
  MovedLockByte(const MovedLockByte&) = delete;
  MovedLockByte& operator=(const MovedLockByte&) = delete;
};

TEST(LockBytePage, AFileGrownPastItPassesEveryCheckAndTheRebuild) {
  const MovedLockByte moved;
  TempDir dir;
  const std::string path = dir.file("2024abno"), isd = path + ".ISD";
  const std::string tmpl = "x8$,$";
  ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, tmpl), 0);
  int32_t h = 0;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  // Notes of a few kilobytes each, one of them running over pages: the file passes page 17.
  const auto note = [](int i) { return std::string(size_t(3000 + 5000 * (i == 20)), char('a' + i % 26)); };
  for (int i = 0; i < 60; ++i) ASSERT_EQ(VmxPut(h, isamtest::numberedKey(i), {"N" + std::to_string(i), note(i)}, 1), 0);
  ASSERT_EQ(VmxClose(h), 0);
  const uint32_t lockPage = isam::detail::lockBytePage(4096);
  ASSERT_EQ(lockPage, 17u);
  ASSERT_GT(std::filesystem::file_size(isd), uint64_t(lockPage) * 4096 * 2) << "the file never grew past the lock byte";

  std::vector<uint32_t> failing;
  EXPECT_EQ(isam::pagesFailingChecksum(path, failing), 0);
  EXPECT_TRUE(failing.empty()) << failing.front();
  EXPECT_TRUE(isamtest::integrityOk(isd));

  // As a restore judges it arriving, with its layout.
  std::ifstream in(isd, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  isam::ArrivingDataFile judged(bytes.size(), {isam::FileLayout{tmpl, 8}});
  bool taken = true;
  for (size_t at = 0; taken && at < bytes.size(); at += 1000)
    taken = judged.take(bytes.data() + at, std::min<size_t>(1000, bytes.size() - at));
  EXPECT_TRUE(taken);
  EXPECT_TRUE(judged.whole());
  EXPECT_TRUE(judged.holdsLayout(tmpl, 8));

  std::string message;
  int32_t records = 0, indexes = 0;
  isam::RebuildFindings found;
  EXPECT_EQ(VTRebuild(path + ".isd", message, records, indexes, found), 0);
  EXPECT_EQ(message, "-EOF-,");
  EXPECT_EQ(records, 60);
  EXPECT_FALSE(found.damagedPages);

  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  EXPECT_TRUE(isam::fileSound(h));
  // The pages of the file rebuilt, judged as a restore judges them arriving, but the one at the
  // lock byte, are those the check of the file written reads back: it is found the one judged.
  std::ifstream again(isd, std::ios::binary);
  const std::string rebuiltBytes(std::istreambuf_iterator<char>(again), {});
  const isam::ArrivalKey key;
  isam::ArrivingDataFile tagged(rebuiltBytes.size(), {isam::FileLayout{tmpl, 8}}, isam::ArrivingDataFile::kRowsHeldAtOnce, &key);
  for (size_t at = 0; taken && at < rebuiltBytes.size(); at += 1000)
    taken = tagged.take(rebuiltBytes.data() + at, std::min<size_t>(1000, rebuiltBytes.size() - at));
  EXPECT_TRUE(taken);
  const std::optional<uint64_t> tag = tagged.tagOfPages();
  ASSERT_TRUE(tag.has_value());
  isam::detail::HandleParts parts;
  ASSERT_TRUE(isam::detail::handleParts(h, parts));
  isam::detail::KeyedHash::Stream readBack{isam::detail::KeyedHash(key.bytes())};
  EXPECT_EQ(isam::detail::pagesFailingChecksum(parts.db, parts.schema.c_str(), failing, &readBack), 0);
  EXPECT_EQ(readBack.value(), *tag);
  EXPECT_TRUE(isam::soundCheckOf(h, key, *tag)().sound);
  // As a backup copies it, page by page through the engine's checked reads: byte for byte.
  std::size_t failedAt = 0;
  ASSERT_EQ(isam::copyAsOneState({{h, dir.file("copia.ISD")}}, failedAt), 0);
  std::ifstream copied(dir.file("copia.ISD"), std::ios::binary), rebuilt(isd, std::ios::binary);
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(copied), {}) ==
              std::string(std::istreambuf_iterator<char>(rebuilt), {}))
      << "the copy is not the file";
  for (int i = 0; i < 60; ++i) EXPECT_TRUE(isamtest::present(h, i)) << i;
  EXPECT_EQ(VmxClose(h), 0);
}

} // namespace
