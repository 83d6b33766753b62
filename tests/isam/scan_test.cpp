// Range scans against the walk they replace: the same records in the same order for every kind
// of range, one consistent state while another process commits, and bad input refused.
#include "isam/internal.h"
#include "isam_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using isam::Record;
using isam::ScanRange;
using isamtest::TempDir;

namespace {

// Field 1 indexed on 4 characters, field 3 on 6.
const std::string kScanTemplate = "x4$,#,x6$";

struct Row {
  std::string key, name, date;
};

// Keys and values that sort differently as numbers and as bytes: blanks, leading zeros, equal
// numbers written differently, values longer than their index and equal index values.
const std::vector<Row> kRows = {
    {" 9", "ROSSI", "202403"},   {" 10", "ROSSINI", "202401"}, {"00017", " 12", "202401"},
    {"0017", "012", "20240"},    {"17", "12", ""},             {"ABC", "  ", "202412"},
    {"AB", "", "2024011"},       {"abc", "B", " 7"},           {"A B", "ROSSO", "007"},
    {"Z", "ROSS", "202403"},     {" 8", "12", "202401"},
};

class Scanning : public ::testing::Test {
 protected:
  TempDir dir;
  std::string path = dir.file("2024abiv");
  int32_t h = 0;
  void SetUp() override {
    ASSERT_EQ(VmxCreate(path, 6, 0, 0, 0, kScanTemplate), 0);
    ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    double n = 1;
    for (const Row& r : kRows) ASSERT_EQ(VmxPut(h, r.key, {r.name, n++, r.date}, 1), 0);
  }
  void TearDown() override { EXPECT_EQ(VmxClose(h), 0); }

  struct Seen {
    std::vector<std::string> keys;
    std::vector<Record> records;
    bool operator==(const Seen&) const = default;
  };

  Seen scan(const ScanRange& range, int16_t expected = 0) {
    Seen out;
    EXPECT_EQ(isam::scan(h, range, [&](const std::string& key, const Record& r) {
                out.keys.push_back(key);
                out.records.push_back(r);
                return true;
              }),
              expected);
    return out;
  }

  // What the walk gives for the range: every entry of the index, kept when its value lies
  // between the bounds (cut to the index length as a find cuts its key).
  Seen walked(const ScanRange& range) {
    const int length = range.index == 0 ? 0 : range.index == 1 ? 4 : 6;
    auto cut = [&](const std::string& v) { return length ? isam::detail::utf8Prefix(v, length) : v; };
    Seen out;
    Record r;
    std::string k2, k3;
    EXPECT_EQ(VmxBOF(h, range.index), 0);
    while (VmxGet(h, range.index, isam::Next, {}, k2, k3, r) == 0) {
      if (range.from && isam::detail::compareKeys(k2, cut(*range.from)) < 0) continue;
      if (range.to && isam::detail::compareKeys(k2, cut(*range.to)) > 0) continue;
      out.keys.push_back(k3);
      out.records.push_back(r);
    }
    if (range.backward) {
      std::reverse(out.keys.begin(), out.keys.end());
      std::reverse(out.records.begin(), out.records.end());
    }
    return out;
  }
};

TEST_F(Scanning, GivesExactlyTheRecordsAndOrderOfTheWalk) {
  using S = std::optional<std::string>;
  const S open;
  const std::vector<ScanRange> ranges = {
      {0, open, open, false},       {0, open, open, true},         {0, " 10", "00017", false},
      {0, "5", "20", false},        {0, "5", "20", true},          {0, "A", open, false},
      {0, open, " 9", true},        {0, "AB", "AB", false},        {1, "ROSSO", "ROSSO", false},
      {1, "ROSS", "ROSS", true},    {1, " ", " ", false},          {1, "", "", false},
      {1, "11", "13", false},       {1, "12", "12", true},         {1, open, open, true},
      {3, "2024", "202412", false}, {3, "202401", "2024019", true}, {3, open, "9", false},
      {3, "7", open, true},
  };
  for (const ScanRange& range : ranges) {
    const std::string label = std::to_string(range.index) + " [" + range.from.value_or("*") + "," +
                              range.to.value_or("*") + "]" + (range.backward ? " backward" : "");
    const Seen expected = walked(range);
    EXPECT_EQ(scan(range), expected) << label;
  }
  // The table reaches the cases it is about: equal values, and ranges that hold nothing.
  EXPECT_EQ(walked({1, "ROSSO", "ROSSO", false}).keys, (std::vector<std::string>{" 9", " 10", "A B", "Z"}));
  EXPECT_EQ(walked({0, " 10", "00017", false}).keys, (std::vector<std::string>{" 10", "00017"}));
}

TEST_F(Scanning, TheVisitorStopsItAndBadInputIsRefused) {
  EXPECT_EQ(isam::scan(h, {0, {}, {}, false}, [n = 0](const std::string&, const Record&) mutable { return ++n < 3; }), 0);
  std::vector<std::string> keys;
  EXPECT_EQ(isam::scan(h, {0, {}, {}, false}, [&](const std::string& k, const Record&) {
    keys.push_back(k);
    return keys.size() < 3;
  }), 0);
  EXPECT_EQ(keys, (std::vector<std::string>{" 8", " 9", " 10"}));

  struct Case {
    int32_t handle;
    ScanRange range;
    int16_t status;
  };
  for (const Case& c : std::vector<Case>{
           {h, {2, {}, {}, false}, isam::BadArgument},  // a field without an index
           {h, {4, {}, {}, false}, isam::BadArgument},  // beyond the template
           {h, {-1, {}, {}, false}, isam::BadArgument},
           {h + 7, {0, {}, {}, false}, isam::BadHandle},
           {h, {0, "Z", "A", false}, isam::Ok},          // start beyond the end: nothing
           {h, {1, "ZZZ", "AAA", true}, isam::Ok},
       }) {
    int visited = 0;
    EXPECT_EQ(isam::scan(c.handle, c.range, [&](const std::string&, const Record&) { return ++visited > 0; }), c.status)
        << c.range.index;
    EXPECT_EQ(visited, 0) << c.range.index;
  }
  EXPECT_EQ(isam::scan(h, {0, {}, {}, false}, nullptr), isam::BadArgument);
}

// Wanted keys thin the walk's records without changing their order, on either index and with a
// match; a damaged record the scan passes over by key does not spoil it, a wanted one does.
TEST_F(Scanning, WantedKeysAreTheOnlyRecordsHandedOver) {
  const std::vector<std::string> wanted = {" 9", "00017", "17", "A B", "Z"};
  const auto isWanted = [&](std::string_view key) { return std::find(wanted.begin(), wanted.end(), key) != wanted.end(); };
  const auto thinned = [&](Seen all) {
    Seen out;
    for (size_t i = 0; i < all.keys.size(); ++i)
      if (isWanted(all.keys[i])) out.keys.push_back(all.keys[i]), out.records.push_back(all.records[i]);
    return out;
  };
  for (ScanRange range : std::vector<ScanRange>{{0, {}, {}, false}, {1, {}, {}, true}, {3, "2024", {}, false}}) {
    const Seen all = walked(range);
    range.wantedKeys = isWanted;
    EXPECT_EQ(scan(range), thinned(all)) << range.index;
  }
  std::vector<std::string> matched;
  ScanRange range{1, "ROSSO", "ROSSO", false};
  range.wantedKeys = isWanted;
  EXPECT_EQ(isam::scan(h, range, {{1, "ROSSO"}}, [&](const std::string& key, const Record&) {
              matched.push_back(key);
              return true;
            }),
            0);
  EXPECT_EQ(matched, (std::vector<std::string>{"A B"}));

  ASSERT_TRUE(isamtest::execSql(path + ".ISD", "UPDATE records SET d = x'0102' WHERE k = ' 10'"));
  range = {0, {}, {}, false};
  range.wantedKeys = isWanted;
  EXPECT_EQ(scan(range).keys, wanted);
  range.wantedKeys = [&](std::string_view key) { return key == " 10" || isWanted(key); };
  EXPECT_EQ(scan(range, isam::Corrupt).keys, wanted);
}

TEST_F(Scanning, AVisitorMayScanTheSameRangeAgain) {
  int outer = 0, inner = 0;
  ASSERT_EQ(isam::scan(h, {1, {}, {}, false},
                       [&](const std::string&, const Record&) {
                         ++outer;
                         EXPECT_EQ(isam::scan(h, {1, {}, {}, false}, [&](const std::string&, const Record&) {
                                     ++inner;
                                     return true;
                                   }),
                                   0);
                         return true;
                       }),
            0);
  EXPECT_EQ(outer, static_cast<int>(kRows.size()));
  EXPECT_EQ(inner, outer * outer);
}

// Another process rewrites every record with a new generation number in one transaction, over
// and over; each scan, slowed down on purpose, must see every record at one generation.
TEST(ScanConsistency, AScanSeesTheStateAtItsStartWhileAnotherProcessCommits) {
  TempDir dir;
  const std::string path = dir.file("2024absd");
  ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, "x5$,&"), 0);
  int32_t h;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  const int count = 300;
  auto key = [](int i) { return " " + std::to_string(i); };
  for (int i = 1; i <= count; ++i) ASSERT_EQ(VmxPut(h, key(i), {std::string("P") + std::to_string(i % 7), int32_t(0)}, 1), 0);
  const pid_t writer = fork();
  if (writer == 0) {
    int32_t w;
    if (VmxOpen(path, 0, 3, w, "").code()) _exit(1);
    for (int32_t g = 1;; ++g) {
      if (isam::beginTransaction(w).code()) continue;
      for (int i = 1; i <= count; ++i)
        if (VmxPut(w, key(i), {std::string("P") + std::to_string(i % 7), g}, 2).code()) _exit(1);
      EXPECT_EQ(isam::commitTransaction(w), 0);
    }
  }
  // At least six scans, and on until the writer has been seen to commit between two of them: a
  // loaded machine may not schedule it for a while.
  std::vector<int32_t> generations;
  for (int pass = 0; pass < 6 || (generations.back() == generations.front() && pass < 500); ++pass) {
    std::vector<int32_t> seen;
    const isam::Status st = isam::scan(h, {pass % 2, {}, {}, pass % 3 == 0}, [&](const std::string&, const Record& r) {
      seen.push_back(std::get<int32_t>(r[1]));
      if (seen.size() % 60 == 0) usleep(3000);
      return true;
    });
    ASSERT_EQ(st, 0);
    ASSERT_EQ(seen.size(), static_cast<size_t>(count));
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [&](int32_t g) { return g == seen.front(); })) << "pass " << pass;
    generations.push_back(seen.front());
    usleep(20000);
  }
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
  // The writer did get through between scans, so the scans really ran against its commits.
  EXPECT_GT(generations.back(), generations.front());
  EXPECT_EQ(VmxClose(h), 0);
}

} // namespace
