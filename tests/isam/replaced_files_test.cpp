// A handle whose disk files were replaced under it (another process renamed other files over
// them: a restore, a rebuild) writes nothing through them and reads nothing of them: a put, a
// delete, a unit, a scan, a find and a walk are refused with Replaced, and the files in place
// keep what they hold until the file is opened again.
#include "isam_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using isamtest::TempDir;

namespace {

TEST(ReplacedFiles, WritesThroughAReplacedHandleAreRefusedUntilItIsOpenedAgain) {
  struct Case {
    const char* name;
    std::vector<std::string> replaced; // the disk files renamed over the open ones
  };
  const Case cases[] = {
      {"the whole set", {".ISD", ".ISF", ".ISM"}},
      {"the data alone", {".ISD"}},
      {"the map alone", {".ISM"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string books = dir.file("pr"), copy = dir.file("copia");
    for (const std::string& path : {books, copy}) ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, "&,$"), 0);
    int32_t h = 0;
    ASSERT_EQ(VmxOpen(books, 0, 3, h, ""), 0);
    ASSERT_EQ(VmxPut(h, "00000001", {int32_t(1), std::string("prima")}, isam::InsertOnly), 0);
    EXPECT_FALSE(isam::replacedOnDisk(h));

    for (const std::string& extension : c.replaced) {
      if (std::filesystem::exists(copy + extension)) {
        ASSERT_EQ(std::rename((copy + extension).c_str(), (books + extension).c_str()), 0) << extension;
      }
    }
    EXPECT_TRUE(isam::replacedOnDisk(h));
    // A find and a walk read the data file: replaced, they read nothing of the one still held;
    // beside a map replaced alone they read the records everyone reads.
    const bool dataReplaced = c.replaced.front() == ".ISD";
    isam::Record held;
    std::string heldValue, heldKey;
    EXPECT_EQ(VmxGet(h, 0, isam::Find, "00000001", heldValue, heldKey, held), dataReplaced ? isam::Replaced : 0);
    EXPECT_EQ(VmxGet(h, 0, isam::Next, "", heldValue, heldKey, held), dataReplaced ? isam::Replaced : isam::NotFound);
    EXPECT_EQ(VmxPut(h, "00000002", {int32_t(2), std::string("dopo")}, isam::InsertOnly), isam::Replaced);
    EXPECT_EQ(VmxDelete(h, "00000001"), isam::Replaced);
    EXPECT_EQ(isam::beginUnit({h}), isam::Replaced);
    // A report reads nothing of files nobody else sees any more.
    int visited = 0;
    EXPECT_EQ(isam::scan(h, isam::ScanRange{}, [&](const std::string&, const isam::Record&) { return ++visited > 0; }),
              isam::Replaced);
    EXPECT_EQ(visited, 0);
    EXPECT_FALSE(isam::inUnit());
    ASSERT_EQ(VmxClose(h), 0);

    int32_t again = 0;
    ASSERT_EQ(VmxOpen(books, 0, 3, again, ""), 0);
    EXPECT_FALSE(isam::replacedOnDisk(again));
    isam::Record record;
    std::string k2, k3;
    // The copy's data came in with it; a map alone brings no records.
    EXPECT_EQ(VmxGet(again, 0, isam::Find, "00000001", k2, k3, record), c.replaced.size() == 1 && c.replaced[0] == ".ISM" ? 0 : 1);
    EXPECT_EQ(VmxGet(again, 0, isam::Find, "00000002", k2, k3, record), isam::NotFound);
    EXPECT_EQ(VmxPut(again, "00000002", {int32_t(2), std::string("dopo")}, isam::InsertOnly), 0);
    EXPECT_EQ(VmxClose(again), 0);
  }
}

// A walk reads records ahead in batches: once the files are replaced, its next step answers
// Replaced and hands over none of the rows it read from the old ones.
TEST(ReplacedFiles, AWalkStepAfterAReplacementHandsOverNothingReadAheadBefore) {
  TempDir dir;
  const std::string books = dir.file("pr"), copy = dir.file("copia");
  for (const std::string& path : {books, copy}) ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, "&,$"), 0);
  int32_t h = 0;
  ASSERT_EQ(VmxOpen(books, 0, 3, h, ""), 0);
  for (int i = 1; i <= 5; ++i)
    ASSERT_EQ(VmxPut(h, "0000000" + std::to_string(i), {int32_t(i), std::string("prima")}, isam::InsertOnly), 0);
  ASSERT_EQ(VmxBOF(h, 0), 0);
  isam::Record record;
  std::string value, key;
  ASSERT_EQ(VmxGet(h, 0, isam::Next, "", value, key, record), 0);
  ASSERT_EQ(VmxGet(h, 0, isam::Next, "", value, key, record), 0);
  ASSERT_EQ(key, "00000002");
  for (const char* extension : {".ISD", ".ISF", ".ISM"}) {
    if (std::filesystem::exists(copy + extension)) {
      ASSERT_EQ(std::rename((copy + extension).c_str(), (books + extension).c_str()), 0) << extension;
    }
  }
  EXPECT_EQ(VmxGet(h, 0, isam::Next, "", value, key, record), isam::Replaced);
  EXPECT_EQ(VmxClose(h), 0);
}

} // namespace
