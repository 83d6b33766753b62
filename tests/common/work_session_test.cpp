// A session over counter locks, record and due-date locks, files and the engine unit: every way
// out of an operation gives all of it back, and only a commit keeps the writes.
#include "common/work_session.h"

#include "common/counters.h"
#include "common/data_file_access.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/data_files.h"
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
    for (int32_t& handle : others) EXPECT_EQ(datafiles::close(handle), 0);
  }
  std::vector<int32_t> others;
};

enum class Exit { EarlyReturn, ThrownRefusal, Commit };

// Handles standing for another workstation, and what the operation saw inside its unit.
struct Others {
  int32_t counters, accounts, dues;
};
struct Seen {
  int32_t ownHandle = 0;
  bool letGoInsideUnitKept = false;
};

// Whether another workstation can lock `key` through `other` now (letting go at once).
bool freeFor(int32_t other, const std::string& key) {
  if (VmxLock(other, key) != 0) return false;
  EXPECT_EQ(VmxUnlock(other, key), 0);
  return true;
}

// Takes "iv", the lock of account 00001 and of two due dates, opens "iv" through its procedure,
// "tt" on a handle of its own and "sd" unless open; writes journal line 42, an entry line and
// the counter in a unit, during which a rule takes 00001 again and 00002 and lets go of both;
// and leaves by `exit`.
bool registerLine(Exit exit, const Others& others, Seen& seen) {
  WorkSession session;
  if (!session.lockCounter("iv")) return false;
  if (!session.lockRecord<AccountRecord>("pc", "00001", QStringLiteral("Il conto 00001"), 1)) return false;
  if (!session.useShared<SalesJournalRecord>()) return false;
  const WorkSession::File<EntryLineRecord> lines = session.openFile<EntryLineRecord>("tt", 36, 54);
  if (!lines.ok() || !session.useShared<CustomerDues>()) return false;
  seen.ownHandle = lines.table.handle();
  const Table<DueDateRecord> dues = workingContext().table<CustomerDues>();
  if (!session.lockDueDates(dues, {"00000002", "00000001", "00000002"})) return false;
  const Table<CounterRecord> counters = workingContext().table<CounterRecord>();
  const Table<SalesJournalRecord> journal = workingContext().table<SalesJournalRecord>();
  if (!session.begin(counters, journal, lines.table)) return false;
  const std::optional<int32_t> number = takeCounterNumber("iv", 244, 245);
  if (!number || journal.put(counterKey("iv", *number), SalesJournalRecord{}, isam::InsertOnly) != isam::Ok ||
      lines.table.put("00000001", EntryLineRecord{}, isam::InsertOnly) != isam::Ok)
    return false;
  {
    WorkSession rule;
    if (!rule.lockRecord<AccountRecord>("pc", "00001", QStringLiteral("Il conto 00001"), 1) ||
        !rule.lockRecord<AccountRecord>("pc", "00002", QStringLiteral("Il conto 00002"), 1))
      return false;
  }
  seen.letGoInsideUnitKept = !freeFor(others.accounts, "00001") && !freeFor(others.accounts, "00002");
  switch (exit) {
    case Exit::EarlyReturn: return false;
    case Exit::ThrownRefusal: throw std::runtime_error("refused");
    case Exit::Commit: return session.commit() == isam::Ok;
  }
  return false;
}

TEST_F(WorkSessionTest, EveryWayOutRollsBackClosesWhatItOpenedAndLetsGoOfEverything) {
  const struct {
    Exit exit;
    bool duesFoundOpen;
    const char* name;
    bool kept;
  } exits[] = {{Exit::EarlyReturn, false, "early return", false},
               {Exit::ThrownRefusal, true, "thrown refusal, \"sd\" found open", false},
               {Exit::Commit, false, "commit", true},
               {Exit::Commit, true, "commit, \"sd\" found open", true}};
  const Others others{otherHandle("pr"), otherHandle("pc"), otherHandle("sd")};
  for (const auto& c : exits) {
    SCOPED_TRACE(c.name);
    setCounter("iv", 41);
    if (c.duesFoundOpen) {
      ASSERT_EQ(workingContext().open<CustomerDues>(), 0);
    }
    Seen seen;
    try {
      EXPECT_EQ(registerLine(c.exit, others, seen), c.kept);
    } catch (const std::runtime_error&) {
      EXPECT_EQ(c.exit, Exit::ThrownRefusal);
    }
    EXPECT_TRUE(seen.letGoInsideUnitKept) << "a lock let go inside the unit was released before it ended";
    EXPECT_FALSE(isam::inUnit());
    EXPECT_EQ(counter("iv")->CounterValue, c.kept ? 42 : 41);
    EXPECT_EQ(dump("iv").size(), c.kept ? 1u : 0u);
    EXPECT_EQ(dump("tt").size(), c.kept ? 1u : 0u);
    EXPECT_FALSE(workingContext().isOpen<SalesJournalRecord>()) << "the file opened through its procedure was left open";
    EXPECT_EQ(VmxLock(seen.ownHandle, "00000001"), isam::BadHandle) << "the session's own file was left open";
    EXPECT_EQ(workingContext().isOpen<CustomerDues>(), c.duesFoundOpen) << "the shared file was not left as found";
    EXPECT_TRUE(freeFor(others.counters, "iv")) << "the counter's lock was kept";
    for (const char* account : {"00001", "00002"}) EXPECT_TRUE(freeFor(others.accounts, account)) << account;
    for (const char* due : {"00000001", "00000002"}) EXPECT_TRUE(freeFor(others.dues, due)) << due;
    workingContext().close<CustomerDues>();
    if (c.kept) {
      ASSERT_EQ(datafiles::open(dataFileName("tt"), seen.ownHandle), 0);
      EXPECT_EQ(Table<EntryLineRecord>("tt", seen.ownHandle).remove("00000001"), 0);
      EXPECT_EQ(datafiles::close(seen.ownHandle), 0);
      int32_t journal = 0;
      ASSERT_EQ(datafiles::open(dataFileName("iv"), journal), 0);
      EXPECT_EQ(Table<SalesJournalRecord>("iv", journal).remove(counterKey("iv", 42)), 0);
      EXPECT_EQ(datafiles::close(journal), 0);
    }
  }
  EXPECT_TRUE(messages.shown().empty());
}

// A file of another folder or year opens on a handle of the session's own: missing, it is
// refused with the engine's status; open, it can be closed early, its close's status returned.
TEST_F(WorkSessionTest, FilesOfAnotherYearOpenOnTheSessionsOwnHandles) {
  WorkSession session;
  const WorkSession::File<DueDateRecord> missing =
      session.openFile<DueDateRecord>("sd", dataFileNameFor(DataPath, QStringLiteral("1999"), CompanyCode, "sd"), 50);
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.status, isam::FileMissing);
  const WorkSession::File<DueDateRecord> present = session.openFile<DueDateRecord>("sd", dataFileName("sd"), 50);
  ASSERT_TRUE(present.ok());
  EXPECT_EQ(session.close(present.table), 0);
  EXPECT_EQ(VmxLock(present.table.handle(), "00000001"), isam::BadHandle);
  EXPECT_EQ(session.close(present.table), isam::BadArgument) << "closed twice";
  EXPECT_TRUE(messages.shown().empty());
}

// Waiting for a lock inside the unit could ask the operator with the files held: refused.
TEST_F(WorkSessionTest, NoLockIsTakenOnceTheUnitHasBegun) {
  WorkSession session;
  ASSERT_TRUE(session.begin(workingContext().table<CounterRecord>()));
  EXPECT_FALSE(session.lockCounter("iv"));
  EXPECT_EQ(session.lockRecord<AccountRecord>("pc", "00001", QStringLiteral("Il conto 00001"), 1).status,
            isam::BadArgument);
  EXPECT_FALSE(session.lockDueDates(workingContext().table<CustomerDues>(), {"00000001"}));
  EXPECT_TRUE(freeFor(otherHandle("pr"), "iv"));
  EXPECT_TRUE(freeFor(otherHandle("pc"), "00001"));
  EXPECT_TRUE(freeFor(otherHandle("sd"), "00000001"));
}

} // namespace
} // namespace zenfo::test
