// Scans that match fields besides their range: exactly the plain scan's records that hold the
// values, in its order, whether the engine answers from its own index or from the stored bytes,
// before and after writes through a unit and a rebuild; damaged records, bad matches and a full
// disk.
#include "isam/internal.h"
#include "isam_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using isam::FieldMatch;
using isam::Record;
using isam::ScanRange;
using isamtest::TempDir;

namespace {

// Field 1 a party indexed on 5 characters, 2 a document number, 3 an amount, 4 a date indexed
// on 8, 5 an array of two texts.
const std::string kMatchedScanTemplate = "x5$,$,#,x8$,A2$";

struct Case {
  ScanRange range;
  std::vector<FieldMatch> match;
};

using S = std::optional<std::string>;

// Parties that sort as numbers, numbers that differ only by a prefix or a blank, amounts written
// as their text, equal values under several keys.
const std::vector<Case> kCases = {
    {{1, "00050", "00050", false}, {{2, "17"}, {4, "20160115"}}},
    {{1, "00050", "00050", true}, {{4, "20160115"}, {2, "17"}}},
    {{1, "00050", "00050", false}, {{2, "1"}}},
    {{1, "00050", "00051", false}, {{2, "17"}}},
    {{1, S{}, S{}, true}, {{2, "17"}, {3, "12.5"}}},
    {{1, "00051", S{}, false}, {{2, ""}}},
    {{0, S{}, S{}, false}, {{2, "17"}}},
    {{0, " 5", " 30", true}, {{1, "00050"}, {2, "17 "}}},
    {{4, "20160101", "20161231", false}, {{1, "00050"}}},
    {{1, "00052", "00052", false}, {{2, "17"}}},
};

class MatchedScan : public ::testing::Test {
 protected:
  TempDir dir;
  std::string path = dir.file("2016absd");
  int32_t h = 0;

  void SetUp() override {
    ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, kMatchedScanTemplate), 0);
    ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    const std::vector<std::string> parties = {"00050", "00051", "50", "00052"};
    const std::vector<std::string> numbers = {"17", "1", "17 ", "170", ""};
    const std::vector<std::string> dates = {"20160115", "20150115", "20160116"};
    ASSERT_EQ(isam::beginTransaction(h), 0);
    for (int i = 1; i <= 120; ++i)
      ASSERT_EQ(VmxPut(h, " " + std::to_string(i),
                       {parties[i % 4], numbers[(i / 4) % 5], i % 8 == 0 ? 12.5 : 10.0, dates[(i / 70) % 3],
                        std::string("a"), std::string("b")},
                       isam::InsertOnly),
                0);
    ASSERT_EQ(isam::commitTransaction(h), 0);
  }
  void TearDown() override {
    isam::setDiskFullFault(false);
    EXPECT_EQ(VmxClose(h), 0);
  }

  std::vector<std::string> matched(int32_t handle, const Case& c, int16_t expected = isam::Ok) {
    std::vector<std::string> keys;
    EXPECT_EQ(isam::scan(handle, c.range, c.match, [&](const std::string& key, const Record&) {
                keys.push_back(key);
                return true;
              }),
              expected);
    return keys;
  }

  // The plain scan of the range, kept where every matched field's text is the value.
  std::vector<std::string> reference(const Case& c) {
    std::vector<std::string> keys;
    EXPECT_EQ(isam::scan(h, c.range, [&](const std::string& key, const Record& r) {
      if (std::all_of(c.match.begin(), c.match.end(),
                      [&](const FieldMatch& m) { return isam::scalarText(r[size_t(m.field - 1)]) == m.value; }))
        keys.push_back(key);
      return true;
    }), 0);
    return keys;
  }

  void expectEveryCase(const std::string& when) {
    for (size_t i = 0; i < kCases.size(); ++i) EXPECT_EQ(matched(h, kCases[i]), reference(kCases[i])) << when << " case " << i;
  }

  // The engine's own indexes in the file, read past the engine.
  std::vector<std::string> ownIndexes() {
    std::vector<std::string> names;
    sqlite3* db = nullptr;
    sqlite3_open_v2((path + ".ISD").c_str(), &db, SQLITE_OPEN_READONLY, isam::detail::vfsName());
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'ax%' ORDER BY name", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return names;
  }
};

TEST_F(MatchedScan, GivesThePlainScansRecordsHoldingTheValuesFromTheBytesOrItsOwnIndex) {
  // The table reaches what it is about: several records of one party, some matching.
  EXPECT_EQ(reference(kCases[0]), (std::vector<std::string>{" 20", " 40", " 60"}));
  EXPECT_FALSE(reference(kCases.back()).empty());

  // Inside a transaction the engine makes no index: the stored bytes answer.
  ASSERT_EQ(isam::beginTransaction(h), 0);
  expectEveryCase("stored bytes");
  ASSERT_EQ(isam::rollbackTransaction(h), 0);
  EXPECT_TRUE(ownIndexes().empty());

  expectEveryCase("own index");
  EXPECT_EQ(ownIndexes(), (std::vector<std::string>{"ax0_1_2", "ax0_2", "ax1_2", "ax1_2_3", "ax1_2_4", "ax4_1"}));

  // Writes through a unit keep the own indexes right, for the unit's reads and after its commit;
  // another handle sees none of it until then.
  int32_t other = 0;
  ASSERT_EQ(VmxOpen(path, 0, 3, other, ""), 0);
  const std::vector<std::string> before = matched(other, kCases[0]);
  ASSERT_EQ(isam::beginUnit({h}), 0);
  ASSERT_EQ(VmxPut(h, " 99", {std::string("00050"), std::string("17"), 1.0, std::string("20160115"), std::string(), std::string()}, 0), 0);
  ASSERT_EQ(VmxPut(h, before[0], {std::string("00050"), std::string("18"), 1.0, std::string("20160115"), std::string(), std::string()}, 2), 0);
  ASSERT_EQ(VmxDelete(h, before[1]), 0);
  expectEveryCase("inside the unit");
  EXPECT_EQ(matched(other, kCases[0]), before);
  ASSERT_EQ(isam::commitUnit(), 0);
  EXPECT_EQ(matched(other, kCases[0]), (std::vector<std::string>{before[2], " 99"}));
  EXPECT_EQ(VmxClose(other), 0);
  expectEveryCase("after the unit");

  // A rebuild recomputes every index, the engine's own among them.
  EXPECT_EQ(VmxClose(h), 0);
  std::string message;
  int32_t zero = 0, records = 0, indexes = 0;
  ASSERT_EQ(VTRebuild(path + ".isd", message, zero, records, indexes), 0) << message;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  expectEveryCase("after a rebuild");
  EXPECT_TRUE(isamtest::integrityOk(path + ".ISD"));
}

TEST_F(MatchedScan, ADamagedRecordOfTheRangeEndsItWithCorruptAfterTheOthers) {
  const Case& c = kCases[0];
  std::vector<std::string> keys = reference(c);
  const std::string bad = keys[1];
  keys.erase(keys.begin() + 1);
  ASSERT_TRUE(isamtest::execSql(path + ".ISD", "UPDATE records SET d = x'0102' WHERE k = '" + bad + "'"));
  ASSERT_EQ(isam::beginTransaction(h), 0);
  EXPECT_EQ(matched(h, c, isam::Corrupt), keys) << "stored bytes";
  ASSERT_EQ(isam::rollbackTransaction(h), 0);
  EXPECT_EQ(matched(h, c, isam::Corrupt), keys) << "own index";
  // One made before the damage tells it as well.
  ASSERT_TRUE(isamtest::execSql(path + ".ISD", "UPDATE records SET d = x'0103' WHERE k = '" + keys[0] + "'"));
  EXPECT_EQ(matched(h, c, isam::Corrupt), std::vector<std::string>(keys.begin() + 1, keys.end()));
  // A damaged record outside the match's range does not.
  EXPECT_EQ(matched(h, {{1, "00052", "00052", false}, {{2, "17"}}}), reference({{1, "00052", "00052", false}, {{2, "17"}}}));
}

TEST_F(MatchedScan, BadMatchesAreRefused) {
  for (const std::vector<FieldMatch>& match : std::vector<std::vector<FieldMatch>>{
           {{0, "x"}}, {{6, "x"}}, {{5, "a"}}, {{2, "17"}, {2, "17"}}, {{-1, ""}}}) {
    int visited = 0;
    EXPECT_EQ(isam::scan(h, {1, S{}, S{}, false}, match, [&](const std::string&, const Record&) { return ++visited > 0; }),
              isam::BadArgument)
        << match.front().field;
    EXPECT_EQ(visited, 0);
  }
  EXPECT_EQ(isam::scan(h, {2, S{}, S{}, false}, {{1, "00050"}}, [](const std::string&, const Record&) { return true; }),
            isam::BadArgument);
  EXPECT_TRUE(ownIndexes().empty());
}

TEST_F(MatchedScan, AFullDiskLeavesItOnTheStoredBytesAndTheFileWhole) {
  isam::setDiskFullFault(true);
  EXPECT_EQ(matched(h, kCases[0]), reference(kCases[0]));
  isam::setDiskFullFault(false);
  EXPECT_TRUE(ownIndexes().empty());
  EXPECT_TRUE(isamtest::integrityOk(path + ".ISD"));
  // The handle tried once; the next one makes it.
  EXPECT_EQ(matched(h, kCases[0]), reference(kCases[0]));
  EXPECT_TRUE(ownIndexes().empty());
  int32_t fresh = 0;
  ASSERT_EQ(VmxOpen(path, 0, 3, fresh, ""), 0);
  EXPECT_EQ(matched(fresh, kCases[0]), reference(kCases[0]));
  EXPECT_EQ(ownIndexes(), std::vector<std::string>{"ax1_2_4"});
  EXPECT_EQ(VmxClose(fresh), 0);
}

// A process killed while it makes the engine's index (or just after) leaves a sound file that
// scans as before; the next scan makes the index again.
TEST(MatchedScanCrash, AKillWhileTheIndexIsMadeLeavesTheFileSound) {
  TempDir dir;
  const std::string path = dir.file("2016absd");
  ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, kMatchedScanTemplate), 0);
  int32_t h = 0;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  ASSERT_EQ(isam::beginTransaction(h), 0);
  for (int i = 1; i <= 4000; ++i)
    ASSERT_EQ(VmxPut(h, " " + std::to_string(i),
                     {std::string(i % 2 ? "00050" : "00051"), std::to_string(i % 700), 1.0, std::string("20160115"),
                      std::string(), std::string()},
                     isam::InsertOnly),
              0);
  ASSERT_EQ(isam::commitTransaction(h), 0);
  const Case c{{1, "00050", "00050", false}, {{2, "17"}}};
  auto scanned = [&](int32_t handle) {
    std::vector<std::string> keys;
    EXPECT_EQ(isam::scan(handle, c.range, c.match, [&](const std::string& key, const Record&) {
                keys.push_back(key);
                return true;
              }),
              0);
    return keys;
  };
  ASSERT_EQ(isam::beginTransaction(h), 0); // the stored bytes answer: no index yet
  const std::vector<std::string> expected = scanned(h);
  ASSERT_EQ(isam::rollbackTransaction(h), 0);
  ASSERT_EQ(expected.size(), 6u);
  std::mt19937 rng(7);
  for (int run = 0; run < 25; ++run) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = isamtest::child([&] {
      close(fds[0]);
      int32_t w;
      if (VmxOpen(path, 0, 3, w, "").code()) _exit(1);
      if (write(fds[1], "g", 1) != 1) _exit(2);
      if (isam::scan(w, c.range, c.match, [](const std::string&, const Record&) { return true; }) != 0) _exit(3);
      pause();
    });
    close(fds[1]);
    char go;
    ASSERT_EQ(read(fds[0], &go, 1), 1);
    close(fds[0]);
    usleep(static_cast<useconds_t>(rng() % 20000));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ASSERT_TRUE(isamtest::integrityOk(path + ".ISD")) << "run " << run;
    int32_t fresh = 0;
    ASSERT_EQ(VmxOpen(path, 0, 3, fresh, ""), 0);
    EXPECT_EQ(scanned(fresh), expected) << "run " << run;
    EXPECT_EQ(VmxClose(fresh), 0);
    ASSERT_TRUE(isamtest::execSql(path + ".ISD", "DROP INDEX IF EXISTS ax1_2"));
  }
  EXPECT_EQ(VmxClose(h), 0);
}

} // namespace
