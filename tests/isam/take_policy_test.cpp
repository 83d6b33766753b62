// The take's decisions on figures alone, with no file: when a part ends, when a take goes whole and
// when a take gone whole copies the file, and which figures each decision reads to get there.
#include "isam/take_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using isam::detail::TakeLimits;
using isam::detail::TakePolicy;
using namespace std::chrono_literals;

namespace {

// Parts of 5 ms, whole at the third start, a copy through 8 pages while a take reads one (the
// scan's own limits, which the cases' figures are worked out from).
constexpr TakeLimits kLimits{5ms, 3, 8};

// What a row of a take shows the policy, and which of those figures the policy looked at.
struct TakeFigures {
  std::chrono::milliseconds elapsed;
  int64_t pagesRead;
  double position;
  mutable std::string asked{};

  auto clock() const {
    return [this] {
      asked += "t";
      return std::chrono::duration_cast<TakePolicy::Duration>(elapsed);
    };
  }
  auto pages() const {
    return [this] {
      asked += "p";
      return pagesRead;
    };
  }
  auto where() const {
    return [this] {
      asked += "x";
      return position;
    };
  }
};

TEST(TakePolicy, APartEndsByItsTimeLookedAtEvery32RowsOrByTheRowsATestSets) {
  struct Case {
    size_t partRows, stepped;
    std::chrono::milliseconds elapsed;
    bool ends;
    std::string asked;
  };
  const Case cases[] = {
      {0, 31, 50ms, false, ""},   // between looks the clock is not read
      {0, 32, 4ms, false, "t"},   // looked at, the part's time not up
      {0, 64, 5ms, true, "t"},    // up
      {10, 9, 50ms, false, ""},   // a test's rows: the clock is never read
      {10, 10, 0ms, true, ""},
  };
  for (const Case& c : cases) {
    TakePolicy policy{kLimits};
    policy.setRows(c.partRows, 0);
    const TakeFigures shown{c.elapsed, 0, 0};
    EXPECT_EQ(policy.partEnds(c.stepped, shown.clock()), c.ends) << c.partRows << "/" << c.stepped;
    EXPECT_EQ(shown.asked, c.asked) << c.partRows << "/" << c.stepped;
  }
}

TEST(TakePolicy, ATakeGoesWholeAtItsThirdStartOrAtOnceAfterAQuietGap) {
  TakePolicy restarted{kLimits};
  EXPECT_FALSE(restarted.whole());
  EXPECT_FALSE(restarted.startsAgain(false));
  EXPECT_FALSE(restarted.startsAgain(false));
  EXPECT_TRUE(restarted.startsAgain(false));
  EXPECT_TRUE(restarted.whole());
  TakePolicy quiet{kLimits};
  EXPECT_TRUE(quiet.startsAgain(true));
}

// A whole take row after row: each row the rows stepped in its part, the figures it shows, whether
// the policy copies there and what it read to say so.
struct TakeRow {
  size_t stepped;
  TakeFigures shown;
  bool copies;
  std::string asked;
};
struct JudgedTake {
  const char* what;
  int64_t filePages;
  size_t copyAfterRows;
  std::vector<TakeRow> rows;
};

TEST(TakePolicy, AWholeTakeCopiesOnceTheRestAtItsPaceWouldCostMoreThanTheCopy) {
  // A file of 8,000 pages: the copy costs 1,000 pages read.
  const JudgedTake cases[] = {
      {"the rest dearer than the copy",
       8000,
       0,
       {
           {31, {50ms, 10, 0.1}, false, ""},      // no look between the clock's rows
           {32, {4ms, 10, 0.1}, false, "t"},      // before the part's time
           {64, {6ms, 10, 0.10}, false, "tpx"},   // the first judgement has no pace yet
           {96, {7ms, 50, 0.12}, false, "tp"},    // fewer than 64 pages since: not judged
           {128, {8ms, 80, 0.15}, true, "tpx"},   // 70 pages for 5%: the rest ~1,190 > 1,000
       }},
      {"the rest cheaper than the copy",
       8000,
       0,
       {
           {32, {6ms, 10, 0.10}, false, "tpx"},
           {64, {7ms, 80, 0.50}, false, "tpx"},   // 70 pages for 40%: the rest ~88
           {96, {8ms, 200, 0.60}, false, "tpx"},  // judged again at the new pace: ~480
       }},
      {"the copy's price read: copies whatever the pace",
       8000,
       0,
       {
           {32, {6ms, 10, 0.10}, false, "tpx"},
           {64, {7ms, 1000, 0.99}, true, "tp"},
       }},
      {"a position not known, or going back, never judges a pace",
       8000,
       0,
       {
           {32, {6ms, 10, -1}, false, "tpx"},
           {64, {7ms, 100, 0.5}, false, "tpx"},   // no pace from an unknown position
           {96, {8ms, 200, 0.4}, false, "tpx"},   // back: no pace
           {128, {9ms, 999, 0.3}, false, "tpx"},
           {160, {9ms, 1000, 0.3}, true, "tp"},   // copies at the latest
       }},
      {"a file of fewer pages than a copy goes through per read: no copy",
       7,
       0,
       {
           {64, {50ms, 1000, 0.9}, false, ""},
       }},
      {"a test's rows: a copy at that row, no figure read",
       8000,
       100,
       {
           {99, {50ms, 5000, 0.9}, false, ""},
           {100, {0ms, 0, 0}, true, ""},
       }},
  };
  for (const JudgedTake& c : cases) {
    TakePolicy policy{kLimits};
    policy.setRows(0, c.copyAfterRows);
    ASSERT_TRUE(policy.startsAgain(true));
    policy.wentWhole(c.filePages);
    for (const TakeRow& row : c.rows) {
      const bool copies = policy.copies(row.stepped, row.shown.clock(), row.shown.pages(), row.shown.where());
      EXPECT_EQ(copies, row.copies) << c.what << ", row " << row.stepped;
      EXPECT_EQ(row.shown.asked, row.asked) << c.what << ", row " << row.stepped;
    }
  }
}

TEST(TakePolicy, ATakeThatCouldNotCopyHoldsToItsEnd) {
  TakePolicy policy{kLimits};
  ASSERT_TRUE(policy.startsAgain(true));
  policy.wentWhole(8000);
  const TakeFigures due{50ms, 5000, 0.9};
  policy.forgoCopy();
  EXPECT_FALSE(policy.copies(32, due.clock(), due.pages(), due.where()));
  EXPECT_EQ(due.asked, "");
  // Priced again, the judgement starts afresh: its first look has no pace to judge.
  policy.wentWhole(8000);
  const TakeFigures first{6ms, 10, 0.1};
  EXPECT_FALSE(policy.copies(32, first.clock(), first.pages(), first.where()));
}

} // namespace
