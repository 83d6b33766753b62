// A scan's visitor may call back into the engine. Inside a hold, a bulk transaction or a unit the
// scan steps a statement of the handle's own transaction while the visitor runs: a call that would
// take that statement or transaction away is refused with a status and changes nothing, the scan
// goes on to its last record, and the caller ends the transaction or unit afterwards as usual.
#include "isam_test_util.h"

#include <gtest/gtest.h>

#include <functional>

using isam::Record;
using isamtest::numberedKey;
using isamtest::present;
using isamtest::TempDir;

namespace {

// Enough records for the scan to step over several pages after the visitor's call.
constexpr int kVisitedRecords = 300;

isam::Status putRecord(int32_t h, int i) { return VmxPut(h, numberedKey(i), {int32_t(i), std::string(40, 'r')}, isam::InsertOrReplace); }

// How the handle reads while it is scanned.
enum class ReadsIn { Hold, Bulk, Unit };

struct ScannedFile {
  TempDir dir;
  std::string path = dir.file("rv");
  int32_t h = 0;
  int32_t second = 0;

  ScannedFile() {
    EXPECT_EQ(VmxCreate(path, 8, 0, 0, 0, "&,$"), 0);
    EXPECT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    EXPECT_EQ(VmxOpen(path, 0, 3, second, ""), 0);
    EXPECT_EQ(isam::beginTransaction(h), 0);
    for (int i = 1; i <= kVisitedRecords; ++i) EXPECT_EQ(putRecord(h, i), 0);
    EXPECT_EQ(isam::commitTransaction(h), 0);
  }
  ~ScannedFile() {
    EXPECT_EQ(VmxClose(second), 0);
    EXPECT_EQ(VmxClose(h), 0);
  }

  // Enters the context; inside a transaction or unit it writes record 0 (which sorts first, so
  // the scan meets it), seen by other handles only once the caller commits.
  void enter(ReadsIn c) {
    switch (c) {
      case ReadsIn::Hold: ASSERT_EQ(isam::holdReads(h), 0); return;
      case ReadsIn::Bulk: ASSERT_EQ(isam::beginTransaction(h), 0); break;
      case ReadsIn::Unit: ASSERT_EQ(isam::beginUnit({h}), 0); break;
    }
    ASSERT_EQ(putRecord(h, 0), 0);
  }
  isam::Status leave(ReadsIn c) {
    switch (c) {
      case ReadsIn::Hold: return isam::releaseReads(h);
      case ReadsIn::Bulk: return isam::commitTransaction(h);
      case ReadsIn::Unit: return isam::commitUnit();
    }
    return isam::BadArgument;
  }
};

struct ReentrantCall {
  const char* name;
  ReadsIn context;
  std::function<isam::Status(int32_t h)> call; // made once, from the visitor of the first record
  int16_t called;                         // what the call returns
  int16_t left;                           // what ending the context after the scan returns
  bool written;                           // record 0 is in the file afterwards
};

TEST(ReentrantVisitor, ACallThatWouldEndTheScansTransactionIsRefusedAndTheScanGoesOn) {
  const std::vector<ReentrantCall> cases = {
      {"close inside a hold", ReadsIn::Hold, [](int32_t h) { return VmxClose(h); }, isam::BadArgument, isam::Ok, false},
      {"a unit taking the held handle", ReadsIn::Hold, [](int32_t h) { return isam::beginUnit({h}); },
       isam::BadArgument, isam::Ok, false},
      // Ending the hold leaves the scan's statement its read of the file, to its last record.
      {"the hold's release", ReadsIn::Hold, [](int32_t h) { return isam::releaseReads(h); }, isam::Ok,
       isam::BadArgument, false},
      // A bulk transaction the visitor begins itself is its own to end, record 0 with it.
      {"a bulk transaction of the visitor's own", ReadsIn::Hold,
       [](int32_t h) {
         if (isam::Status st = isam::beginTransaction(h).code()) return st;
         if (isam::Status st = putRecord(h, 0)) return st;
         return isam::commitTransaction(h);
       },
       isam::Ok, isam::Ok, true},
      {"close inside a bulk transaction", ReadsIn::Bulk, [](int32_t h) { return VmxClose(h); }, isam::BadArgument,
       isam::Ok, true},
      {"commit of the bulk transaction", ReadsIn::Bulk, [](int32_t h) { return isam::commitTransaction(h); },
       isam::BadArgument, isam::Ok, true},
      {"rollback of the bulk transaction", ReadsIn::Bulk, [](int32_t h) { return isam::rollbackTransaction(h); },
       isam::BadArgument, isam::Ok, true},
      {"close inside a unit", ReadsIn::Unit, [](int32_t h) { return VmxClose(h); }, isam::BadArgument, isam::Ok,
       true},
      {"commit of the unit", ReadsIn::Unit, [](int32_t) { return isam::commitUnit(); }, isam::BadArgument, isam::Ok,
       true},
      {"rollback of the unit", ReadsIn::Unit, [](int32_t) { return isam::rollbackUnit(); }, isam::BadArgument,
       isam::Ok, true},
  };
  for (const ReentrantCall& c : cases) {
    SCOPED_TRACE(c.name);
    ScannedFile f;
    f.enter(c.context);
    const int expected = c.context == ReadsIn::Hold ? kVisitedRecords : kVisitedRecords + 1;
    int visited = 0;
    isam::Status called = int16_t(-1);
    const isam::Status scanned = isam::scan(f.h, {}, [&](const std::string&, const Record&) {
      if (visited++ == 0) called = c.call(f.h);
      return true;
    });
    EXPECT_EQ(called, c.called);
    EXPECT_EQ(scanned, isam::Ok);
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(f.leave(c.context), c.left);
    // Record 0 is written once the transaction or unit has been committed after the scan, or by
    // the visitor's own transaction; a hold writes nothing.
    EXPECT_EQ(present(f.second, 0), c.written);
    EXPECT_EQ(isam::scan(f.h, {}, [](const std::string&, const Record&) { return true; }), isam::Ok)
        << "the handle reads on";
  }
}

} // namespace
