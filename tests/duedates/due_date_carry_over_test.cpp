// Carrying the open due dates of 2015 into 2016: what arrives under which numbers, the mark that
// makes it once only, and a failure half-way that leaves everything as it was.
#include "duedates/due_date_carry_over.h"

#include "common/archive_errors.h"
#include "common/company_year_fixture.h"
#include "common/records/new_company_files.h"
#include "isam/internal.h"
#include "support/failed_sync.h"

#include <QDir>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace zenfo::test {
namespace {

class CarryOverTest : public CompanyYearTest {
protected:
  void SetUp() override {
    CompanyYearTest::SetUp();
    openInUse<YearStatusRecord>();
    // The parties of the previous year's due dates have their cards in the working year.
    for (const auto& [key, name] : {std::pair{"00050", "Rossi Mario"}, std::pair{"00051", "Verdi Spa"},
                                    std::pair{"00060", "Neri Snc"}}) {
      AccountRecord party;
      party.AccountName = name;
      put("pc", key, party.toRecord());
    }
  }

  static void makePreviousYear() {
    std::vector<FileSetEntry> year = newCompanyFileSet();
    std::erase_if(year, [](const FileSetEntry& e) { return e.file->scope != FileScope::Year; });
    FileSetFailure failure;
    ASSERT_TRUE(createFileSet(DataPath, "2015", CompanyCode, year, &failure)) << failure.status;
  }

  static DataFileRef previous(std::string_view prefix) { return yearFile("2015", CompanyCode, prefix); }

  static void putPrevious(std::string_view prefix, const char* key, const char* party, const char* paid) {
    const DueBook book = prefix == "sd" ? DueBook::Customers : DueBook::Suppliers;
    DueDateRecord r;
    r.InvoiceNumber = "00009";
    r.InvoiceDate = "20151120";
    r.PartyKey = party;
    r.DueAmount = 50.25;
    r.DueDate = "20160131";
    r.PaymentDate = paid;
    r.PartyDueKey = QString::fromLatin1(party) + "20160131";
    r.PaymentKind = "rb";
    r.MovementKey = *paid ? "00000003" : "";
    putValues(previous(prefix), key, r.toRecord(book), isam::InsertOnly);
  }

  // `count` open due dates in each previous-year book, written in one transaction per book.
  static void putManyPrevious(int count) {
    for (const char* prefix : {"sd", "sf"}) {
      const DueBook book = QLatin1String(prefix) == "sd" ? DueBook::Customers : DueBook::Suppliers;
      SeedRows rows;
      for (int i = 1; i <= count; ++i) {
        DueDateRecord r;
        r.InvoiceNumber = "00009";
        r.PartyKey = "00050";
        r.DueAmount = i;
        r.DueDate = "20160131";
        r.PartyDueKey = "0005020160131";
        rows.emplace_back(QStringLiteral("%1").arg(i, 8, 10, QChar(u'0')).toStdString(), r.toRecord(book));
      }
      putValueRows(previous(prefix), rows);
    }
  }

  std::string mark() const {
    const std::vector<std::string> lines = dump("ct");
    return lines.empty() ? std::string() : lines[0];
  }
};

TEST_F(CarryOverTest, CarriesTheOpenDueDatesOnceUnderTheWorkingYearsNumbers) {
  makePreviousYear();
  putPrevious("sd", "00000007", "00050", "");
  putPrevious("sd", "00000009", "00050", "20151215"); // paid: stays behind
  putPrevious("sd", "00000012", "00051", "");
  putPrevious("sd", "00000015", "00050", "");
  putPrevious("sf", "00000002", "00060", "");
  setCounter("scaclird", 40);
  // A number the counter would give is taken already in the working year.
  put("sd", "00000042", DueDateRecord{}.toRecord(DueBook::Customers));

  const Outcome outcome = copyOpenDueDatesForward();
  EXPECT_TRUE(outcome.done());
  EXPECT_TRUE(outcome.closeWindow);
  EXPECT_EQ(dump("sd"), (std::vector<std::string>{
                            "00000041|00009|20151120|00050|50.25|20160131||0005020160131|rb||||0|0",
                            "00000042||||0||||||||0|0",
                            "00000043|00009|20151120|00051|50.25|20160131||0005120160131|rb||||0|0",
                            "00000044|00009|20151120|00050|50.25|20160131||0005020160131|rb||||0|0"}));
  EXPECT_EQ(dump("sf"), std::vector<std::string>{"00000001|00009|20151120|00060|50.25|20160131||0006020160131|rb||"});
  EXPECT_EQ(counter("scaclird")->CounterValue, 44);
  EXPECT_EQ(counter("scafornrd")->CounterValue, 1);
  EXPECT_NE(mark().find("|n|"), std::string::npos);
  EXPECT_TRUE(messages.shown().empty());

  const Outcome again = copyOpenDueDatesForward();
  EXPECT_EQ(again.message, "Operazione già effettuata");
  EXPECT_EQ(dump("sd").size(), 4u);
}

// A party with open due dates whose card the working year lacks (not copied into it, or copied
// under another number): nothing is carried under a key the chart does not hold; the operator is
// told which, and the carry-over can be run again once the cards are there.
TEST_F(CarryOverTest, DueDatesOfAPartyTheYearLacksAreNotCarriedAndTheOperatorIsToldWhich) {
  makePreviousYear();
  putPrevious("sd", "00000007", "00050", "");
  putPrevious("sd", "00000008", "00077", "");
  putPrevious("sd", "00000009", "00077", "");
  putPrevious("sf", "00000002", "00078", "20151215");  // paid: stays behind, whatever its party
  const std::string before = mark();
  const Outcome outcome = copyOpenDueDatesForward();
  EXPECT_EQ(outcome.kind, Outcome::Refused);
  EXPECT_EQ(outcome.message,
            "Le scadenze aperte di questi conti non sono state riportate, perché nel piano dei conti di quest'anno il "
            "conto non c'è: 00077 (fattura 00009 del 20/11/2015). Registrare o copiare questi conti nell'anno e "
            "ripetere il riporto.");
  EXPECT_TRUE(dump("sd").empty());
  EXPECT_EQ(mark(), before);

  AccountRecord party;
  party.AccountName = "Gialli Srl";
  put("pc", "00077", party.toRecord());
  EXPECT_TRUE(copyOpenDueDatesForward().done());
  EXPECT_EQ(dump("sd").size(), 3u);
}

TEST_F(CarryOverTest, WithoutAPreviousYearNothingIsMarked) {
  const std::string before = mark();
  const Outcome outcome = copyOpenDueDatesForward();
  EXPECT_EQ(outcome.message, "Archivi anno precedente non presenti");
  EXPECT_EQ(outcome.title, "Errore");
  EXPECT_EQ(mark(), before);
}

TEST_F(CarryOverTest, AWriteThatFailsHalfWayLeavesBothBooksTheCountersAndTheMarkAsTheyWere) {
  makePreviousYear();
  for (const char* key : {"00000001", "00000002", "00000003"}) {
    putPrevious("sd", key, "00050", "");
    putPrevious("sf", key, "00060", "");
  }
  const std::vector<std::string> before[] = {dump("sd"), dump("sf"), dump("pr"), dump("ct")};
  bool carried = false;
  for (int writes = 0; writes < 200 && !carried; ++writes) {
    SCOPED_TRACE(writes);
    isam::setDiskFullAfterWrites(writes);
    carried = copyOpenDueDatesForward().done();
    isam::setDiskFullFault(false);
    if (carried) break;
    EXPECT_EQ(dump("sd"), before[0]);
    EXPECT_EQ(dump("sf"), before[1]);
    EXPECT_EQ(dump("pr"), before[2]);
    EXPECT_EQ(dump("ct"), before[3]);
  }
  ASSERT_TRUE(carried);
  EXPECT_EQ(dump("sd").size(), 3u);
  EXPECT_EQ(dump("sf").size(), 3u);
}

// The disk fails the n-th sync of the carry-over, for n = 0, 1, ...: until its commit point the
// carry-over fails and changes nothing; the first failure past it leaves everything carried, and
// the carry-over ends as done with the box that says the disk did not confirm it. Every run after
// it is refused as done, and nothing is carried twice.
TEST_F(CarryOverTest, ACarryOverTheDiskDidNotConfirmEndsDoneAndIsNotRepeated) {
  makePreviousYear();
  for (const char* key : {"00000001", "00000002"}) {
    putPrevious("sd", key, "00050", "");
    putPrevious("sf", key, "00060", "");
  }
  const std::vector<std::string> before[] = {dump("sd"), dump("sf"), dump("pr"), dump("ct")};
  bool carriedBefore = false;
  failEachSyncInTurn(
      [&] {
        messages.clear();
        return copyOpenDueDatesForward();
      },
      [&](const Outcome& outcome) {
        const bool carried = dump("sd").size() == 2 && dump("sf").size() == 2;
        if (carriedBefore) {
          EXPECT_EQ(outcome.message, "Operazione già effettuata");
          EXPECT_TRUE(carried) << "carried twice";
          return;
        }
        EXPECT_EQ(outcome.done(), carried);
        if (!carried) {
          EXPECT_EQ(dump("sd"), before[0]);
          EXPECT_EQ(dump("sf"), before[1]);
          EXPECT_EQ(dump("pr"), before[2]);
          EXPECT_EQ(dump("ct"), before[3]);
          return;
        }
        carriedBefore = true;
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_TRUE(messages.prompts().front().contains(archiveFailureReason(isam::NotConfirmed)));
        EXPECT_NE(mark().find("|n|"), std::string::npos);
      });
  EXPECT_TRUE(carriedBefore);
}

// A child carrying the open due dates is killed before each of its disk operations in turn (a
// write, a sync, a journal's end), so at every point where what it left on disk differs: before,
// during and after its unit's commit. Both books, the counters and the mark are every time all
// carried or all as they were, and a carry-over left undone carries everything once afterwards.
TEST_F(CarryOverTest, AProcessKilledAtAnyPointLeavesAllOrNothingCarried) {
  constexpr int Open = 300;
  makePreviousYear();
  putManyPrevious(Open);
  EXPECT_EQ(workingContext().closeQuietly<CounterRecord>(), 0);
  EXPECT_EQ(workingContext().closeQuietly<YearStatusRecord>(), 0);
  const auto state = [] { return std::vector<std::vector<std::string>>{dump("sd"), dump("sf"), dump("pr"), dump("ct")}; };
  const auto before = state();

  // The files as they are now, put back after each carry-over that got through.
  QTemporaryDir saved;
  ASSERT_TRUE(saved.isValid());
  const QDir data(DataPath);
  for (const QString& file : data.entryList(QDir::Files)) ASSERT_TRUE(QFile::copy(data.filePath(file), saved.filePath(file)));
  const auto restore = [&] {
    for (const QString& file : data.entryList(QDir::Files)) QFile::remove(data.filePath(file));
    for (const QString& file : QDir(saved.path()).entryList(QDir::Files))
      ASSERT_TRUE(QFile::copy(QDir(saved.path()).filePath(file), data.filePath(file)));
  };
  // A child carrying the due dates, ended on the spot before its disk operation number
  // `operations` (from 0), if it gets that far; its exit status.
  const auto carryInChild = [](int operations) {
    const pid_t child = ::fork();
    if (child == 0) {
      if (workingContext().openQuietly<CounterRecord>() != 0) ::_exit(2);
      if (workingContext().openQuietly<YearStatusRecord>() != 0) ::_exit(2);
      isam::detail::setCrashAfterDiskOperations(operations);
      ::_exit(copyOpenDueDatesForward().done() ? 0 : 3);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const auto expectWhole = [&] {
    const auto now = state();
    EXPECT_EQ(now[0].size(), size_t(Open));
    EXPECT_EQ(now[1].size(), size_t(Open));
    EXPECT_EQ(counter("scaclird")->CounterValue, Open);
    EXPECT_EQ(counter("scafornrd")->CounterValue, Open);
    EXPECT_NE(mark().find("|n|"), std::string::npos);
  };

  int untouched = 0, carried = 0;
  for (int operations = 0;; ++operations) {
    SCOPED_TRACE(operations);
    ASSERT_LT(operations, 10000) << "a carry-over never ends";
    const int exit = carryInChild(operations);
    if (exit == 0) {
      expectWhole();
      restore();
      break;
    }
    ASSERT_EQ(exit, isam::detail::kCrashExitCode);
    if (state() == before) {
      ++untouched;
      continue;
    }
    ++carried;
    expectWhole();
    if (HasFailure()) return;
    restore();
  }
  EXPECT_GT(untouched, 0);
  EXPECT_GT(carried, 0);
  RecordProperty("untouched", untouched);
  RecordProperty("carried", carried);

  // Whatever a killed run left, the next one carries everything, once.
  openInUse<CounterRecord>();
  openInUse<YearStatusRecord>();
  ASSERT_TRUE(copyOpenDueDatesForward().done());
  expectWhole();
  EXPECT_EQ(copyOpenDueDatesForward().message, "Operazione già effettuata");
  EXPECT_EQ(dump("sd").size(), size_t(Open));
}

} // namespace
} // namespace zenfo::test
