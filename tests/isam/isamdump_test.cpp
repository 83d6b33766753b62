/*
 * Builds small files through the engine's own calls, runs the dump program on them as a separate
 * process, and judges it by its printed text and exit status. Each test closes its handle before
 * the run, so the program reads what is on disk and shares no state with the test. Damage is
 * planted between the close and the run, either as SQL or as a raw byte.
 */
#include "isam_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace {

using isamtest::runCommand;

TEST(Isamdump, PrintsTheTemplateThenEveryRecordInKeyOrder) {
  isamtest::TempDir dir;
  const std::string path = dir.file("2024ABbp");
  ASSERT_EQ(VmxCreate(path, 5, 0, 0, 0, "$,A3#,%"), 0);
  int32_t h;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  ASSERT_EQ(VmxPut(h, "00010", {std::string("Spese | varie"), 1.5, 0.0, -2.25, int16_t(3)}, 0), 0);
  ASSERT_EQ(VmxPut(h, "00009", {std::string("Città"), 0.1, 2.0, 3.0, int16_t(-1)}, 0), 0);
  EXPECT_EQ(VmxClose(h), 0);
  // The name asked for differs in letter case from the one created and must still find the file.
  // Key 00010 was stored first, so the order printed comes from the keys. A bar inside a text is
  // printed as it stands.
  EXPECT_EQ(runCommand(std::string(ISAMDUMP_PATH) + " " + dir.file("2024abBP")),
            "$,A3#,%\n"
            "00009|Città|[0.1;2;3]|-1\n"
            "00010|Spese | varie|[1.5;0;-2.25]|3\n");
}

TEST(Isamdump, ARecordThatCannotBeReadIsPassedOverAndTheDumpFails) {
  isamtest::TempDir dir;
  const std::string path = dir.file("tt");
  ASSERT_EQ(VmxCreate(path, 2, 0, 0, 0, "x3$"), 0);
  int32_t h;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  for (const char* k : {"1", "2", "3"}) ASSERT_EQ(VmxPut(h, k, {std::string("v") + k}, 1), 0);
  EXPECT_EQ(VmxClose(h), 0);
  // Written through the engine's file layer, so what fails is decoding the two-byte record, not
  // reading its page.
  ASSERT_TRUE(isamtest::execSql(path + ".ISD", "UPDATE records SET d = x'0102' WHERE k = '2'"));
  int exitStatus = 0;
  EXPECT_EQ(runCommand(std::string(ISAMDUMP_PATH) + " " + path, &exitStatus), "x3$\n1|v1\n3|v3\n");
  EXPECT_EQ(exitStatus, 1);
}

TEST(Isamdump, NamesThePagesWhoseChecksumFails) {
  isamtest::TempDir dir;
  const std::string path = dir.file("tt"), isd = path + ".ISD";
  ASSERT_EQ(VmxCreate(path, 4, 0, 0, 0, "x3$,$"), 0);
  int32_t h;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  ASSERT_EQ(isam::beginTransaction(h), 0);
  for (int i = 1000; i < 1400; ++i) ASSERT_EQ(VmxPut(h, std::to_string(i), {std::string("v"), std::string(40, 'a')}, 1), 0);
  ASSERT_EQ(isam::commitTransaction(h), 0);
  EXPECT_EQ(VmxClose(h), 0);
  // Pages count from 1, so the number of 4096-byte pages is also the last page's number.
  const auto lastPage = std::filesystem::file_size(isd) / 4096;
  {
    std::fstream f(isd, std::ios::in | std::ios::out | std::ios::binary);
    // Page n starts at (n - 1) * 4096: were the last page 10, the byte changed would be 36864 +
    // 3000 = 39864.
    f.seekp(std::streamoff((lastPage - 1) * 4096 + 3000));
    f.put('\x7f');
  }
  int exitStatus = 0;
  // Errors are merged into the output, so the line is found whichever stream carries it.
  const std::string out = runCommand(std::string(ISAMDUMP_PATH) + " " + path, &exitStatus, true);
  EXPECT_NE(out.find("pages failing their checksum: " + std::to_string(lastPage) + "\n"), std::string::npos) << out;
  EXPECT_EQ(exitStatus, 1);
}

// A reading tool never changes what it reads: a file made before pages carried checksums is
// dumped as it is, not converted.
TEST(Isamdump, LeavesAnOldFileByteForByteAsItWas) {
  isamtest::TempDir dir;
  const std::string path = dir.file("old");
  isam::detail::setPageChecksums(false);
  ASSERT_EQ(VmxCreate(path, 4, 0, 0, 0, "x3$,$"), 0);
  int32_t h;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  for (int i = 1000; i < 1200; ++i) ASSERT_EQ(VmxPut(h, std::to_string(i), {std::string("v"), std::string(40, 'a')}, 1), 0);
  EXPECT_EQ(VmxClose(h), 0);
  isam::detail::setPageChecksums(true);
  // The zero byte after each file marks where it ends, so bytes moving from one file to the next
  // would show; a missing file reads as empty.
  const auto bytes = [&] {
    std::string all;
    for (const char* ext : {".ISD", ".ISF", ".ISM"}) {
      std::ifstream in(path + ext, std::ios::binary);
      all += std::string(std::istreambuf_iterator<char>(in), {}) + '\0';
    }
    return all;
  };
  const std::string before = bytes();
  // Starts at -1 because runCommand leaves it untouched when the command cannot be started.
  int exitStatus = -1;
  const std::string out = runCommand(std::string(ISAMDUMP_PATH) + " " + path, &exitStatus);
  EXPECT_EQ(exitStatus, 0);
  // 1199 is the last key stored, so finding it shows the dump reached the end.
  EXPECT_NE(out.find("1199|v|" + std::string(40, 'a') + "\n"), std::string::npos);
  EXPECT_EQ(bytes(), before);
}

} // namespace
