// A session over counter locks, record locks, files and the engine unit: every way out of an
// operation gives all of it back, and only a commit keeps the writes.
#include "common/work_session.h"

#include "common/counters.h"
#include "common/data_file_access.h"
#include "company_year_fixture.h"
#include "common/working_context.h"

#include <stdexcept>

namespace zenfo::test {
namespace {

class WorkSessionTest : public CompanyYearTest {
 protected:
  // A second handle on a file, standing for another workstation.
  int32_t otherHandle(std::string_view prefix) {
    int32_t handle = 0;
    EXPECT_EQ(datafiles::open(dataFileName(prefix), handle), 0);
    others.push_back(handle);
    return handle;
  }
  void TearDown() override {
    for (int32_t& handle : others) datafiles::close(handle);
  }
  std::vector<int32_t> others;
};

enum class Exit { EarlyReturn, ThrownRefusal, Commit };

// Takes "iv" and the lock of account 00001, opens "iv", writes journal line 42 in a unit and
// the counter with it, and leaves by `exit`.
bool registerLine(Exit exit) {
  WorkSession session;
  if (!session.lockCounter("iv")) return false;
  if (!session.lockRecord<AccountRecord>("pc", "00001", QStringLiteral("Il conto 00001"), 1)) return false;
  if (!session.open(OpenSalesJournalFile, CloseSalesJournalFile, SalesJournalFile)) return false;
  const Table<CounterRecord> counters = workingContext().table<CounterRecord>();
  const Table<SalesJournalRecord> journal = workingContext().table<SalesJournalRecord>();
  if (!session.begin(counters, journal)) return false;
  const std::optional<int32_t> number = takeCounterNumber("iv", 244, 245);
  if (!number || journal.put(counterKey("iv", *number), SalesJournalRecord{}, isam::InsertOnly) != isam::Ok)
    return false;
  switch (exit) {
    case Exit::EarlyReturn: return false;
    case Exit::ThrownRefusal: throw std::runtime_error("refused");
    case Exit::Commit: return session.commit() == isam::Ok;
  }
  return false;
}

TEST_F(WorkSessionTest, EveryWayOutRollsBackAndLetsGoOfEverything) {
  // The commit comes last: the files then hold its line.
  const struct {
    Exit exit;
    const char* name;
    bool kept;
  } exits[] = {{Exit::EarlyReturn, "early return", false},
               {Exit::ThrownRefusal, "thrown refusal", false},
               {Exit::Commit, "commit", true}};
  const int32_t counters = otherHandle("pr");
  const int32_t accounts = otherHandle("pc");
  for (const auto& c : exits) {
    SCOPED_TRACE(c.name);
    setCounter("iv", 41);
    try {
      EXPECT_EQ(registerLine(c.exit), c.kept);
    } catch (const std::runtime_error&) {
      EXPECT_EQ(c.exit, Exit::ThrownRefusal);
    }
    EXPECT_FALSE(isam::inUnit());
    EXPECT_EQ(counter("iv")->CounterValue, c.kept ? 42 : 41);
    EXPECT_EQ(dump("iv").size(), c.kept ? 1u : 0u);
    EXPECT_EQ(SalesJournalFile, 0) << "the session's file was left open";
    EXPECT_EQ(VmxLock(counters, "iv"), 0) << "the counter's lock was kept";
    EXPECT_EQ(VmxUnlock(counters, "iv"), 0);
    EXPECT_EQ(VmxLock(accounts, "00001"), 0) << "the record lock was kept";
    EXPECT_EQ(VmxUnlock(accounts, "00001"), 0);
  }
  EXPECT_TRUE(messages.shown().empty());
}

// Waiting for a lock inside the unit could ask the operator with the files held: refused.
TEST_F(WorkSessionTest, NoLockIsTakenOnceTheUnitHasBegun) {
  WorkSession session;
  ASSERT_TRUE(session.begin(workingContext().table<CounterRecord>()));
  EXPECT_FALSE(session.lockCounter("iv"));
  EXPECT_FALSE(session.lockRecord<AccountRecord>("pc", "00001", QStringLiteral("Il conto 00001"), 1));
  const int32_t counters = otherHandle("pr");
  EXPECT_EQ(VmxLock(counters, "iv"), 0);
}

} // namespace
} // namespace zenfo::test
