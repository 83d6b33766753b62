// The next-year window APANNO: the new year's files, the counters it carries and resets, the
// chart and the bank accounts it copies, and what it refuses.
#include "archive_fixture.h"

#include "archives/next_year.h"
#include "archives/ui/APANNO.h"
#include "common/records/bank_records.h"
#include "common/records/new_company_files.h"
#include "support/archive_failures.h"

namespace zenfo::test {
namespace {

// Runs the opening of a new accounting year against real data files, mostly by clicking through
// the APANNO window and once by calling OpenNextYear directly. The year in use is 2016 for company
// AA, so the year being made is 2017. Each test prepares the 2016 files or leftovers of 2017, lets
// the command run, then reads back counters, records and file dumps. Refusals, cancelling and
// failures are proved by a snapshot taken beforehand that must still match afterwards.
class NextYearTest : public ArchiveTest {
 protected:
  // Callers that click keep the result in a QPointer, because the command closes and may delete
  // the window, and isClosed must still be able to ask about it.
  Form* openWindow() {
    QPointer<Form> w = zenfo::openWindow("APANNO", [] { return new APANNO; }, OpenMode::Child);
    activateWindow(w);
    return w;
  }
  // ExtraBalance and SpareText1 are deliberately not left at their defaults: the copy must zero
  // the first and keep the second, and a blank field could not show the difference.
  static BankAccountRecord bankAccount(const QString& name, double balance) {
    BankAccountRecord account;
    account.BankAccountName = name;
    account.BankAccountNumber = QStringLiteral("IT60X0542811101000000123456");
    account.Balance = balance;
    account.ExtraBalance = 12.5;
    account.SpareText1 = QStringLiteral("nota");
    return account;
  }
};

TEST_F(NextYearTest, OpensTheNextYearWithItsCountersChartAndBankAccounts) {
  // Values are chosen so that carrying and resetting cannot be confused: 137 and 4 must turn up
  // again in 2017, while each 9 must become 0.
  setCounter("2016", "AA", "conto", 137);
  setCounter("2016", "AA", "ba", 4);
  for (const char* counterName : {"iv", "dati", "mcc", "mra", "scaclird", "prot1", "regiv1"})
    setCounter("2016", "AA", counterName, 9);
  // An account whose spare fields hold something, and a bank account with a balance.
  AccountRecord spare;
  spare.AccountName = QStringLiteral("Conto con residui");
  spare.AccountType = QStringLiteral("cc");
  spare.MastroNumber = QStringLiteral("00003");
  // These two spare fields are the residue the new chart must drop; the name, type and mastro
  // number above have to survive.
  spare.SpareAmount2 = 7;
  spare.SpareText3 = QStringLiteral("vecchio");
  put("2016", "AA", "pc", "00137", spare.toRecord());
  put("2016", "AA", "cc", "00136", bankAccount("Banca Rossi", 1250).toRecord());

  QPointer<Form> w = openWindow();
  EXPECT_EQ(w->text("Label1"), "Nuovo anno contabile 2017");
  // Already set by opening the window, before anything is clicked.
  EXPECT_EQ(ExchangeCode, "2017");
  click(*w, "command1");

  EXPECT_TRUE(messages.shown().empty()) << shownPrompts().join('|').toStdString();
  EXPECT_TRUE(isClosed(w));
  // Opening a year does not move the user into it.
  EXPECT_EQ(WorkYear, "2016");
  for (std::string_view prefix : {"ct", "pc", "iv", "ia", "ic", "tt", "cc", "cx", "ra", "Kra", "si", "sd", "sf", "pr"})
    EXPECT_TRUE(exists("2017", "AA", prefix)) << prefix;
  EXPECT_EQ(dump("2017", "AA", "ct"), std::vector<std::string>{"1||||||"});
  EXPECT_EQ(dump("2017", "AA", "si"), std::vector<std::string>{"1|0|0|0|0|0|0|0|0|0|0|0|0|0"});
  EXPECT_TRUE(dump("2017", "AA", "iv").empty());
  EXPECT_TRUE(entriesFrom(".lavoro").isEmpty());

  // 72 counters: "conto" and "ba" carried, every other number from zero, the version seeded.
  const std::vector<std::string> counters = dump("2017", "AA", "pr");
  EXPECT_EQ(counters.size(), 72u);
  EXPECT_EQ(counter("2017", "AA", "conto"), 137);
  EXPECT_EQ(counter("2017", "AA", "ba"), 4);
  for (const char* counterName : {"iv", "dati", "mcc", "mra", "scaclird", "prot1", "regiv1", "agente", "of", "mp"})
    EXPECT_EQ(counter("2017", "AA", counterName), 0) << counterName;
  // No record at all, which is different from the counters above that exist and hold 0.
  EXPECT_FALSE(counter("2017", "AA", "codpag").has_value());
  EXPECT_NE(std::find(counters.begin(), counters.end(), "versione|0|9.0.0"), counters.end());

  // The chart whole and in its keys, the spare fields cleared.
  AccountRecord cleared = spare;
  cleared.SpareAmount2 = 0;
  cleared.SpareText3.clear();
  // Makes sure the comparison below is between full charts, since two empty dumps would also be
  // equal.
  ASSERT_EQ(dump("2016", "AA", "pc").size(), 50u);
  // The 2016 record is rewritten in its cleared form so both years can be compared as whole files.
  // This has to follow the click: done earlier, there would be no residue left for the copy to
  // clear.
  put("2016", "AA", "pc", "00137", cleared.toRecord());
  EXPECT_EQ(dump("2017", "AA", "pc"), dump("2016", "AA", "pc"));

  // The bank accounts with the cash account, every balance zero, the other fields as they were.
  BankAccountRecord carried = bankAccount("Banca Rossi", 0);
  // Both balances go to zero, 1250 and 12.5 alike; the account number and the note stay as the
  // helper set them.
  carried.ExtraBalance = 0;
  BankAccountRecord cash;
  cash.BankAccountName = QStringLiteral("Cassa contante");
  EXPECT_EQ(readRecord<BankAccountRecord>(yearFile("2017", "AA", "cc"), "00136"), carried);
  EXPECT_EQ(readRecord<BankAccountRecord>(yearFile("2017", "AA", "cc"), "99999"), cash);
  // Exactly the carried bank account and the cash account under 99999.
  EXPECT_EQ(dump("2017", "AA", "cc").size(), 2u);
}

TEST_F(NextYearTest, AYearThatExistsIsRefusedAndNothingChanges) {
  std::vector<FileSetEntry> yearFiles = newCompanyFileSet();
  // The shared set is the year files plus "ba", which does not belong to a single year, so it is
  // taken out before building 2017.
  std::erase_if(yearFiles, [](const FileSetEntry& e) { return e.file->prefix == "ba"; });
  ASSERT_TRUE(createFileSet(DataPath, "2017", "AA", yearFiles));
  // An extra account marks the existing chart: if the files were made afresh it would vanish and
  // the snapshot would differ.
  put("2017", "AA", "pc", "00060", AccountRecord{}.toRecord());
  const auto before = snapshot();
  QPointer<Form> w = openWindow();
  click(*w, "command1");
  EXPECT_EQ(shownPrompts(), QStringList{"Archivi già aperti"});
  EXPECT_EQ(messages.shown().front().title, "Errore");
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_TRUE(isClosed(w));
  EXPECT_EQ(snapshot(), before);
}

// Working in the last year the program handles, the next is refused with the reason and nothing
// is made: the company choice could never list it, nor a backup hold it.
TEST_F(NextYearTest, AYearPastTheLastWorkingOneIsRefusedAndNothingIsMade) {
  const auto before = snapshot();
  // The year after 2050 is 2051, one past the upper limit, so the refusal comes back in the
  // Outcome without any window.
  const Outcome refused = OpenNextYear(nextYearText("2050"));
  EXPECT_EQ(refused.kind, Outcome::Refused);
  EXPECT_EQ(refused.message, "L'anno 2051 non può essere aperto: il programma gestisce gli anni dal 1990 al 2050.");
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(entriesFrom(".lavoro").isEmpty());
}

TEST_F(NextYearTest, TheYearInUseWithoutBankFilesGetsThemAndTheNewYearItsCashAccount) {
  // Takes both bank files away from the year in use, so the command has to supply them there as
  // well as in the new year.
  for (std::string_view prefix : {"cc", "cx"}) ASSERT_EQ(datafiles::kill(fileName("2016", "AA", prefix)), 0);
  QPointer<Form> w = openWindow();
  click(*w, "command1");
  EXPECT_TRUE(messages.shown().empty()) << shownPrompts().join('|').toStdString();
  EXPECT_TRUE(exists("2016", "AA", "cc"));
  EXPECT_TRUE(exists("2016", "AA", "cx"));
  EXPECT_EQ(dump("2017", "AA", "cc"), dump("2016", "AA", "cc"));
  // The single record is the cash account; the count also rules out two empty files passing as
  // equal.
  EXPECT_EQ(dump("2017", "AA", "cc").size(), 1u);
}

TEST_F(NextYearTest, WithoutAnAssetCounterTheNewYearsStartsFromZeroSilently) {
  // Only the "ba" record goes, the counter file itself stays, so a missing number must read as 0
  // and raise no message.
  deleteRecord(yearFile("2016", "AA", "pr"), "ba");
  QPointer<Form> w = openWindow();
  click(*w, "command1");
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(counter("2017", "AA", "ba"), 0);
}

TEST_F(NextYearTest, CancelWritesNothing) {
  const auto before = snapshot();
  QPointer<Form> w = openWindow();
  click(*w, "Command2");
  EXPECT_TRUE(isClosed(w));
  EXPECT_EQ(snapshot(), before);
}

TEST_F(NextYearTest, ADiskFailureHalfWayLeavesNoFileOfTheNewYear) {
  failDiskAfterFiles(6);
  const auto before = snapshot();
  QPointer<Form> w = openWindow();
  click(*w, "command1");
  // Lifted before the checks because the second attempt below needs to write.
  isam::setDiskFullFault(false);
  EXPECT_EQ(filesMade, 6);
  EXPECT_FALSE(shownPrompts().filter("DISCO PIENO").isEmpty());
  EXPECT_TRUE(isClosed(w));
  EXPECT_EQ(snapshot(), before);
  // Nothing is half-made, so the year can be opened once the disk has room.
  Form* again = openWindow();
  // Drops the disk-full prompt of the first attempt, so the check after the click sees only what
  // the second one shows.
  messages.clear();
  click(*again, "command1");
  EXPECT_TRUE(messages.shown().empty()) << shownPrompts().join('|').toStdString();
  // This test sets no counter, so 50 is simply what 2016 already held, carried over.
  EXPECT_EQ(counter("2017", "AA", "conto"), 50);
}

TEST_F(NextYearTest, FilesOfTheNextYearLeftWithoutItsStatusFileAreNeitherReplacedNorJoined) {
  // Only the chart is made for 2017, with no "ct" beside it, and the account added next shows
  // whether the file was replaced.
  ASSERT_TRUE(createFileSet(DataPath, "2017", "AA", {{findDataFile("pc"), {}}}));
  put("2017", "AA", "pc", "00070", AccountRecord{}.toRecord());
  const auto before = snapshot();
  QPointer<Form> w = openWindow();
  click(*w, "command1");
  // Reported as a failure to create the chart, not with the "Archivi già aperti" given for a year
  // that exists.
  EXPECT_EQ(shownPrompts(),
            QStringList{failureBox(" 6", "creazione archivi", "piano conti", " 662").prompt});
  EXPECT_EQ(snapshot(), before);
  EXPECT_FALSE(exists("2017", "AA", "ct"));
}

} // namespace
} // namespace zenfo::test
