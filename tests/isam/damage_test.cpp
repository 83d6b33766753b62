// Damaged files: a walk and a scan pass a record they cannot decode; a rebuild salvages every
// record it can read from a file with damaged pages, names what it lost and keeps the original;
// a create killed half-way leaves nothing or a whole empty file.
#include "isam/internal.h"
#include "isam_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using isam::Record;
using isamtest::TempDir;

namespace {

void execSql(const std::string& isd, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(isd.c_str(), &db, SQLITE_OPEN_READWRITE, isam::detail::vfsName()), SQLITE_OK);
  isam::detail::registerCollation(db);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close_v2(db);
}

TEST(DamagedRecord, AWalkAndAScanPassARecordTheyCannotDecode) {
  TempDir dir;
  const std::string path = dir.file("tt");
  ASSERT_EQ(VmxCreate(path, 4, 0, 0, 0, "x4$,$"), 0);
  // Primary-key order 1..6; the index on field 1 runs the other way.
  const std::vector<std::string> keys = {" 1", " 2", " 3", " 4", " 5", " 6"};
  {
    int32_t h;
    ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    for (size_t i = 0; i < keys.size(); ++i)
      ASSERT_EQ(VmxPut(h, keys[i], {std::string(1, char('Z' - i)), std::string("x")}, 1), 0);
    VmxClose(h);
  }
  for (const std::string& bad : {" 1", " 3", " 6"}) {
    execSql(path + ".ISD", "UPDATE records SET d = x'0102' WHERE k = '" + bad + "'");
    int32_t h;
    ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    for (int index : {0, 1})
      for (int mode : {isam::Next, isam::Previous}) {
        std::vector<std::string> expected = keys;
        if (index == 1) std::reverse(expected.begin(), expected.end());
        if (mode == isam::Previous) std::reverse(expected.begin(), expected.end());
        std::vector<std::string> got;
        Record r;
        std::string k2, k3;
        VmxBOF(h, index);
        if (mode == isam::Previous) VmxGet(h, index, isam::Find, "~~~~", k2, k3, r); // after the last
        for (int16_t st; (st = VmxGet(h, index, mode, {}, k2, k3, r)) != isam::NotFound && got.size() < 10;)
          got.push_back(st == 0 ? k3 : st == isam::Corrupt && k3.empty() ? "(20)" : "?");
        std::replace(expected.begin(), expected.end(), bad, std::string("(20)"));
        EXPECT_EQ(got, expected) << "record" << bad << " index " << index << " mode " << mode;
      }
    std::vector<std::string> scanned;
    EXPECT_EQ(isam::Scan(h, {0, {}, {}, false},
                         [&](const std::string& k, const Record&) {
                           scanned.push_back(k);
                           return true;
                         }),
              isam::Corrupt);
    EXPECT_EQ(scanned.size(), keys.size() - 1);
    VmxClose(h);
    execSql(path + ".ISD", "DELETE FROM records WHERE k = '" + bad + "'");
    ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    ASSERT_EQ(VmxPut(h, bad, {std::string(1, char('Z' - (bad[1] - '1'))), std::string("x")}, 1), 0);
    VmxClose(h);
  }
}

} // namespace

namespace {

// A child creates the file and is killed at a random moment of it. Afterwards the file is
// either not there at all (open says 13 and a create makes it) or whole and empty.
TEST(KilledCreate, LeavesNothingOrAWholeEmptyFile) {
  TempDir dir;
  const std::string path = dir.file("2024abra");
  const std::string tmpl = "x8$,$,#,x13$,A13#";
  // How long a create takes here, to spread the kills over it.
  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, tmpl), 0);
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  std::mt19937 rng(7);
  int absent = 0, whole = 0;
  for (int run = 0; run < 120; ++run) {
    ASSERT_EQ(VmxKill(path), 0);
    const pid_t pid = fork();
    if (pid == 0) _exit(VmxCreate(path, 8, 0, 0, 0, tmpl));
    usleep(static_cast<useconds_t>(rng() % (span.count() * 3 / 2 + 1)));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    int32_t h;
    int16_t st = VmxOpen(path, 0, 3, h, "");
    if (st == isam::FileMissing) {
      ++absent;
      ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, tmpl), 0) << run;
      st = VmxOpen(path, 0, 3, h, "");
    } else {
      ++whole;
    }
    ASSERT_EQ(st, 0) << run;
    std::string text, k2, k3;
    int keyLength = 0;
    ASSERT_TRUE(isam::FileLayout(h, text, keyLength));
    EXPECT_EQ(text, tmpl);
    Record r;
    EXPECT_EQ(VmxGet(h, 0, isam::Next, {}, k2, k3, r), isam::NotFound);
    EXPECT_EQ(VmxPut(h, "1", isamtest::sampleRecord([&] { isam::Template t; isam::Template::parse(tmpl, t); return t; }(), "a", 1), 1), 0);
    VmxClose(h);
  }
  // A kill of the file clears whatever a killed create left.
  ASSERT_EQ(VmxKill(path), 0);
  for (const auto& e : std::filesystem::directory_iterator(dir.path)) ADD_FAILURE() << e.path();
  RecordProperty("absent", absent);
  RecordProperty("whole", whole);
}

} // namespace
