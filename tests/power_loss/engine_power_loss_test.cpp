// A save answered "made" (0) or "made, not confirmed" (17) is in every state a power cut after
// the answer can leave, and a unit of files is whole or absent in every state a cut at any moment
// can leave: each save is recorded once as it runs, then once for each sync it makes with that
// sync refused by the system (write_log.h), and every state of each log is laid out and opened.
#include "isam/internal.h"
#include "isam/isam_test_util.h"
#include "power_loss/write_log.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using isamtest::numberedKey;
using isamtest::TempDir;
using powerloss::Files;
using powerloss::Rules;
using powerloss::WriteLog;

constexpr char kTemplate[] = "x8$,$";
const isam::Record kParty = {std::string("Rossi Mario"), std::string("Via Roma 1")};

// One recorded run of a save over files made afresh: its answer and its log.
struct Run {
  isam::Status status = isam::Ok;
  std::unique_ptr<WriteLog> log;
};

// A sync the system refuses: the `nth` of a file whose name ends with `ending` ("" the folder; 0:
// none), and the `times - 1` of such files after it (-1: every one after it).
struct Refusal {
  std::string ending;
  int nth = 0;
  int times = 1;
};

// The files of a save: made in `folder` with records 1-3, then the save `act` recorded over their
// open handles, the system refusing as `refusal` says.
Run recordSave(const std::string& folder, const std::vector<std::string>& names,
               const std::function<isam::Status(const std::vector<int32_t>&)>& act, const Refusal& refusal) {
  // SQLite's random numbers (a journal's nonce, a super-journal's name) the same in every run, so
  // that what the runs share before the sync they refuse is laid out and checked once.
  sqlite3_test_control(SQLITE_TESTCTRL_PRNG_SEED, 1984, nullptr);
  std::vector<int32_t> handles;
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    EXPECT_EQ(VmxCreate(path, 8, 0, 0, 0, kTemplate), 0);
    int32_t h = 0;
    EXPECT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    for (int key = 1; key <= 3; ++key) EXPECT_EQ(VmxPut(h, numberedKey(key), kParty, isam::InsertOnly), 0);
    handles.push_back(h);
  }
  Run run;
  run.log = std::make_unique<WriteLog>(folder);
  if (refusal.nth > 0) run.log->failSync(refusal.ending, refusal.nth, EIO, refusal.times);
  run.status = act(handles);
  run.log->stop();
  for (int32_t h : handles) EXPECT_EQ(VmxClose(h), 0);
  return run;
}

// What each file of a state holds of `keys`: for each file, how many of them it has; -1 when the
// file does not open or a read fails.
std::vector<int> keysHeld(const Files& state, const std::vector<std::string>& names, const std::vector<int>& keys,
                          const std::string& where) {
  WriteLog::writeState(state, where);
  std::vector<int> held;
  for (const std::string& name : names) {
    int32_t h = 0;
    if (VmxOpen(where + "/" + name, 0, 3, h, "") != isam::Ok) {
      held.push_back(-1);
      continue;
    }
    int count = 0;
    for (int key : {1, 2, 3})
      if (!isamtest::present(h, key)) count = -1000;  // an earlier record lost
    for (int key : keys) count += isamtest::present(h, key) ? 1 : 0;
    held.push_back(count < 0 ? -1 : count);
    EXPECT_EQ(VmxClose(h), 0);
  }
  return held;
}

// Every sync a save makes, refused in turn, once and for good: for each, every state a cut at each
// moment of the save leaves holds the save whole in every file or in none; every state after an
// answer of 0, or of 17 where the disk took a sync asked again, holds it whole. (A disk refusing
// every sync from some moment on confirms nothing: its 17 says so, and asks to look.)
void cutEverySyncOf(const std::vector<std::string>& names, const std::vector<int>& keys,
                    const std::function<isam::Status(const std::vector<int32_t>&)>& act) {
  size_t states = 0;
  // The states checked, whatever run left them: those that had to hold the save whole apart.
  std::set<Files> seen, seenMade;
  // Every run in one folder: its path is in what a unit's super-journal lists, so that the runs
  // share what they write before the sync they refuse.
  const TempDir scratch;
  const std::string folder = scratch.file("save");
  const auto afresh = [&] {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    return folder;
  };
  std::vector<Refusal> refusals{{}};
  {
    const Run plain = recordSave(afresh(), names, act, {});
    ASSERT_EQ(plain.status, isam::Ok);
    for (const char* ending : {".ISF", ".ISD", ""})
      for (int n = 1; n <= plain.log->syncsOf(ending); ++n)
        for (int times : {1, -1}) refusals.push_back({ending, n, times});
  }
  ASSERT_GT(refusals.size(), 3u);
  for (const Refusal& refusal : refusals) {
    const auto& [ending, nth, times] = refusal;
    TempDir check;
    const Run run = recordSave(afresh(), names, act, refusal);
    const bool made = run.status == isam::Ok || (run.status == isam::NotConfirmed && times == 1);
    const size_t calls = run.log->entries().size();
    for (const Rules rules : {Rules::Ext4, Rules::StrictPosix})
      for (const size_t cut : run.log->cuts()) {
        run.log->statesAt(cut, rules, cut == calls && made ? seenMade : seen, [&](const Files& state, const std::string& how) {
          const std::string where = check.file(std::to_string(states++));
          std::filesystem::create_directory(where);
          const std::vector<int> held = keysHeld(state, names, keys, where);
          const std::string said = "sync " + std::to_string(nth) + " of \"" + ending + "\" refused" +
                                   (times == 1 ? " once" : " for good") + ", answered " +
                                   std::to_string(run.status.code()) + (rules == Rules::Ext4 ? ", ext4: " : ", strict POSIX: ") +
                                   how;
          const int whole = int(keys.size());
          for (size_t f = 0; f < names.size(); ++f) {
            ASSERT_GE(held[f], 0) << names[f] << " does not open whole; " << said;
            ASSERT_TRUE(held[f] == 0 || held[f] == whole) << names[f] << " holds half the save; " << said;
            ASSERT_EQ(held[f], held[0]) << names[f] << " and " << names[0] << " differ; " << said;
            if (cut == calls && made) {
              ASSERT_EQ(held[f], whole) << names[f] << " lost a save said made; " << said;
            }
          }
          std::filesystem::remove_all(where);
        });
      }
  }
  EXPECT_GT(states, refusals.size());
}

TEST(PowerLoss, ASaveOfOneFileSaidMadeIsThereAfterAnyCut) {
  cutEverySyncOf({"2024abcl"}, {10}, [](const std::vector<int32_t>& h) {
    return VmxPut(h[0], numberedKey(10), kParty, isam::InsertOnly);
  });
}

TEST(PowerLoss, ATransactionOfOneFileSaidMadeIsThereWholeAfterAnyCut) {
  cutEverySyncOf({"2024abcl"}, {10, 11, 12}, [](const std::vector<int32_t>& h) {
    isam::Status st = isam::beginTransaction(h[0]);
    for (int key : {10, 11, 12})
      if (st == isam::Ok) st = VmxPut(h[0], numberedKey(key), kParty, isam::InsertOnly);
    return st == isam::Ok ? isam::commitTransaction(h[0]) : isam::firstFailure(st, isam::rollbackTransaction(h[0]));
  });
}

TEST(PowerLoss, AUnitIsWholeOrAbsentAfterAnyCut) {
  cutEverySyncOf({"2024abaf", "2024abbf", "2024abcf"}, {10}, [](const std::vector<int32_t>& h) {
    isam::Status st = isam::beginUnit(h);
    for (int32_t handle : h)
      if (st == isam::Ok) st = VmxPut(handle, numberedKey(10), kParty, isam::InsertOnly);
    return st == isam::Ok ? isam::commitUnit() : isam::firstFailure(st, isam::rollbackUnit());
  });
}

} // namespace
