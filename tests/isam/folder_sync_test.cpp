// A folder's sync the system refuses, as a failing disk or a share answers fsync(2) on a folder:
// the name a call made or moved stands, but a power cut may take it back, so the call answers
// NotConfirmed (made, not confirmed), never Ok. The system call itself is failed: this test
// program's own fsync stands before the C library's and fails it on folders while armed.
#include "isam/internal.h"
#include "isam_test_util.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How many folder syncs to fail from now on (0: none), and how many were failed.
std::atomic<int> folderSyncsToFail{0};
std::atomic<int> folderSyncsFailed{0};

} // namespace

extern "C" int fsync(int fd) {
  using Sync = int (*)(int);
  static const auto systemSync = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, "fsync"));
  struct stat seen {};
  if (folderSyncsToFail > 0 && ::fstat(fd, &seen) == 0 && S_ISDIR(seen.st_mode)) {
    --folderSyncsToFail;
    ++folderSyncsFailed;
    errno = EIO;
    return -1;
  }
  return systemSync(fd);
}

namespace {

using isamtest::TempDir;

TEST(FolderSync, ANewFileOrARebuildWhoseFolderSyncFailsIsMadeNotConfirmed) {
  TempDir dir;
  const std::string path = dir.file("2024abno");
  folderSyncsFailed = 0;
  folderSyncsToFail = 1000;
  EXPECT_EQ(VmxCreate(path, 8, 0, 0, 0, "x8$,$"), isam::NotConfirmed);
  folderSyncsToFail = 0;
  EXPECT_GT(folderSyncsFailed, 0);
  // Made: it opens and takes records.
  int32_t h = 0;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  ASSERT_EQ(VmxPut(h, isamtest::numberedKey(1), {"N1", "nota"}, 1), 0);
  ASSERT_EQ(VmxClose(h), 0);

  // A page of the name index garbled: the rebuild salvages the file into a fresh one, renamed
  // into its place.
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  ASSERT_EQ(isam::beginTransaction(h), 0);
  for (int i = 2; i <= 2000; ++i) ASSERT_EQ(VmxPut(h, isamtest::numberedKey(i), {"N" + std::to_string(i), "nota"}, 1), 0);
  ASSERT_EQ(isam::commitTransaction(h), 0);
  ASSERT_EQ(VmxClose(h), 0);
  const std::vector<int> indexLeaves = isamtest::pagesOf(path + ".ISD", "ix1", "leaf");
  ASSERT_GT(indexLeaves.size(), 2u);
  {
    std::fstream file(path + ".ISD", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(std::streamoff(indexLeaves[1] - 1) * 4096 + 200);
    file << std::string(64, 'x');
  }
  std::string message;
  int32_t records = 0, indexes = 0;
  isam::RebuildFindings found;
  folderSyncsFailed = 0;
  folderSyncsToFail = 1000;
  EXPECT_EQ(VTRebuild(path + ".isd", message, records, indexes, found), isam::NotConfirmed);
  folderSyncsToFail = 0;
  EXPECT_GT(folderSyncsFailed, 0);
  EXPECT_TRUE(found.damagedPages);
  EXPECT_EQ(records, 2000);
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  EXPECT_TRUE(isamtest::present(h, 1));
  EXPECT_TRUE(isamtest::present(h, 2000));
  EXPECT_EQ(VmxClose(h), 0);

  // With the disk answering, both answer Ok.
  EXPECT_EQ(VmxCreate(dir.file("2024abnp"), 8, 0, 0, 0, "x8$,$"), 0);
  EXPECT_EQ(VTRebuild(path + ".isd", message, records, indexes, found), 0);
}

} // namespace
