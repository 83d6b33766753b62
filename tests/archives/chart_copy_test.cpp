// The chart copy window COPIAPC: lists, the guard on the target's counter, the kinds copied, keys
// the target holds already, and a failure that leaves the target as it was, wherever it comes.
#include "archive_fixture.h"

#include "archives/ui/BACK1.h"
#include "archives/ui/COPIAPC.h"
#include "archives/ui/cancella.h"
#include "archives/ui/archive_window_support.h"
#include "archives/archive_years.h"
#include "archives/new_company.h"
#include "common/data_file_images.h"
#include "support/archive_failures.h"
#include "support/full_disk_window.h"

namespace zenfo::test {
namespace {

class ChartCopyTest : public ArchiveTest {
 protected:
  ChartCopyTest() {
    // A new company "Rossi" (code AB) with its year 2016: an empty chart, "conto" at 50.
    seedCompany("AB", "Rossi", "2016+AB-2016");
    messages.clear();
  }
  Form* openWindow() {
    QPointer<Form> w = zenfo::openWindow("COPIAPC", [] { return new COPIAPC; }, OpenMode::Child);
    activateWindow(w);
    return w;
  }
  static void addParty(const std::string& key, const QString& name, const QString& type) {
    AccountRecord party;
    party.AccountName = name;
    party.AccountType = type;
    party.MastroNumber = type == "c" ? QStringLiteral("00001") : QStringLiteral("00002");
    put("2016", "AA", "pc", key, party.toRecord());
  }
  static std::vector<std::string> keys(const std::vector<std::string>& records) {
    std::vector<std::string> out;
    for (const std::string& r : records) out.push_back(r.substr(0, r.find('|')));
    return out;
  }
};

TEST_F(ChartCopyTest, GivesANewCompanyThePredefinedAccountsAndTheCounter) {
  QPointer<Form> w = openWindow();
  const QStringList companies = comboItems(*w, "Combo1");
  EXPECT_EQ(companies, QStringList{"Rossi"});  // never the company in use, never a free record
  EXPECT_EQ(w->text("Combo1"), "");
  for (const char* box : {"Check4", "Check1", "Check2"}) EXPECT_TRUE(w->isChecked(box));
  choose(*w, "Combo1", "Rossi");
  EXPECT_EQ(comboItems(*w, "Combo2"), QStringList{"2016"});
  EXPECT_EQ(w->text("Combo2"), "2016");  // the calendar year is preselected
  click(*w, "command1");

  EXPECT_TRUE(messages.shown().empty()) << shownPrompts().join('|').toStdString();
  EXPECT_TRUE(isClosed(w));
  EXPECT_EQ(dump("2016", "AB", "pc"), dump("2016", "AA", "pc"));
  EXPECT_EQ(dump("2016", "AB", "pc").size(), 49u);
  EXPECT_EQ(counter("2016", "AB", "conto"), counter("2016", "AA", "conto"));
  EXPECT_EQ(CompanyReadRecord.CompanyName, "Azienda modello");
}

TEST_F(ChartCopyTest, CustomersAndSuppliersOnRequestAndTheCounterOfTheYearInUseWhateverIsCopied) {
  // Names of digits alone stand before every other name, and before the empty one.
  addParty("00051", "Cliente Bianchi", "c");
  addParty("00052", "Fornitore Verdi", "f");
  addParty("00053", "3", "f");
  addParty("00054", "004512", "c");
  AccountRecord account;
  account.AccountName = QStringLiteral("770");
  account.AccountType = QStringLiteral("cc");
  put("2016", "AA", "pc", "00055", account.toRecord());
  setCounter("2016", "AA", "conto", 312);
  QPointer<Form> w = openWindow();
  choose(*w, "Combo1", "Rossi");
  w->setChecked("Check1", false);
  click(*w, "command1");
  const std::vector<std::string> copied = keys(dump("2016", "AB", "pc"));
  EXPECT_EQ(copied.size(), 52u);
  for (const auto& [key, count] : {std::pair{"00051", 0}, {"00052", 1}, {"00053", 1}, {"00054", 0}, {"00055", 1}})
    EXPECT_EQ(std::count(copied.begin(), copied.end(), key), count) << key;
  EXPECT_EQ(counter("2016", "AB", "conto"), 312);
}

TEST_F(ChartCopyTest, WithoutTheChartNothingIsCopiedAndTheCounterStays) {
  QPointer<Form> w = openWindow();
  w->setChecked("Check4", false);
  processEvents();
  EXPECT_FALSE(w->control("Check1")->isEnabled());
  EXPECT_FALSE(w->control("Check2")->isEnabled());
  EXPECT_TRUE(w->isChecked("Check1"));
  choose(*w, "Combo1", "Rossi");
  const auto before = snapshot();
  click(*w, "command1");
  EXPECT_TRUE(isClosed(w));
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(snapshot(), before);
}

TEST_F(ChartCopyTest, ATargetWhoseChartIsInUseIsRefused) {
  setCounter("2016", "AB", "conto", 51);
  const auto before = snapshot();
  QPointer<Form> w = openWindow();
  choose(*w, "Combo1", "Rossi");
  click(*w, "command1");
  EXPECT_EQ(shownPrompts(), QStringList{"Operazione non effettuabile"});
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_TRUE(isClosed(w));
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(CompanyReadRecord.CompanyName, "Azienda modello");
}

TEST_F(ChartCopyTest, AYearTheTargetDoesNotHaveIsRefusedAndTheWindowStays) {
  QPointer<Form> w = openWindow();
  choose(*w, "Combo1", "Rossi");
  w->setText("Combo2", "2015");
  click(*w, "command1");
  EXPECT_EQ(shownPrompts(), QStringList{"Archivi non presenti"});
  EXPECT_EQ(messages.shown().front().title, "Errore");
  EXPECT_FALSE(isClosed(w));
  EXPECT_TRUE(dump("2016", "AB", "pc").empty());
}

TEST_F(ChartCopyTest, AKeyTheTargetHoldsStaysAsItWas) {
  AccountRecord own;
  own.AccountName = QStringLiteral("Conto proprio");
  own.AccountType = QStringLiteral("cc");
  put("2016", "AB", "pc", "00003", own.toRecord());
  QPointer<Form> w = openWindow();
  choose(*w, "Combo1", "Rossi");
  click(*w, "command1");
  EXPECT_TRUE(messages.shown().empty());
  const std::vector<std::string> target = dump("2016", "AB", "pc");
  EXPECT_EQ(target.size(), 49u);
  EXPECT_EQ(target[2].substr(0, 20), "00003|Conto proprio|");
}

TEST_F(ChartCopyTest, AFailedCopyLeavesTheTargetsChartAndCounterAsTheyWere) {
  const auto before = snapshot();
  QPointer<Form> w = openWindow();
  choose(*w, "Combo1", "Rossi");
  isam::setDiskFullFault(true);
  click(*w, "command1");
  isam::setDiskFullFault(false);
  EXPECT_EQ(shownPrompts(), QStringList{failureBox(" 11", "registrazione dati", "piano conti", " 962").prompt});
  EXPECT_FALSE(isClosed(w));
  EXPECT_TRUE(dump("2016", "AB", "pc").empty());
  EXPECT_EQ(counter("2016", "AB", "conto"), 50);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(CompanyReadRecord.CompanyName, "Azienda modello");
}

// The accounts and the counter that numbers after them: a disk that fills at any write of the
// copy leaves the target with neither, and the click that goes through writes both whole.
TEST_F(ChartCopyTest, AFullDiskAtAnyWriteLeavesTheTargetWithTheWholeChartAndItsCounterOrNeither) {
  setCounter("2016", "AA", "conto", 312);
  QPointer<Form> w = openWindow();
  choose(*w, "Combo1", "Rossi");
  const auto target = [] { return std::pair(dump("2016", "AB", "pc"), counter("2016", "AB", "conto")); };
  ASSERT_EQ(target(), std::pair(std::vector<std::string>{}, std::optional<int32_t>(50)));
  EXPECT_TRUE(expectFullDiskKeepsTheWindow(*w, "command1", messages, target));
  EXPECT_EQ(dump("2016", "AB", "pc"), dump("2016", "AA", "pc"));
  EXPECT_EQ(counter("2016", "AB", "conto"), 312);
}

TEST_F(ChartCopyTest, TheYearListHoldsTheOpenedYearsFrom1990To2030) {
  for (const char* year : {"1989", "2015", "2031"}) {
    std::vector<FileSetEntry> status{{findDataFile("ct"), {}}};
    ASSERT_TRUE(createFileSet(DataPath, year, "AB", status));
  }
  EXPECT_EQ(openedArchiveYears("AB"), (QStringList{"2015", "2016"}));
  setCurrentDateForTests(QDate(2018, 3, 1));
  QPointer<Form> w = openWindow();
  choose(*w, "Combo1", "Rossi");
  EXPECT_EQ(comboItems(*w, "Combo2"), (QStringList{"2015", "2016"}));
  EXPECT_EQ(w->text("Combo2"), "");
}

// Choosing another company in the windows that list companies reads its record apart: the
// company in use stays in memory while the window is open, so print headings and the password
// check, which read it, never name the company chosen in the list.
TEST_F(ChartCopyTest, ChoosingAnotherCompanyInAnArchiveWindowLeavesTheCompanyInUseInMemory) {
  const CompanyRecord inUse = CompanyReadRecord;
  ASSERT_EQ(inUse.CompanyName, "Azienda modello");
  const std::vector<std::pair<const char*, std::function<Form*()>>> windows = {
      {"COPIAPC", [] { return new COPIAPC; }},
      {"BACK1", [] { return new BACK1; }},
      {"cancella", [] { return new cancella; }},
  };
  for (const auto& [name, make] : windows) {
    SCOPED_TRACE(name);
    QPointer<Form> w = zenfo::openWindow(name, make, OpenMode::Child);
    activateWindow(w);
    choose(*w, "Combo1", "Rossi");
    EXPECT_EQ(comboItems(*w, "Combo2"), QStringList{"2016"});
    EXPECT_EQ(CompanyReadRecord, inUse);
    w->unload();
    processEvents();
    EXPECT_EQ(CompanyReadRecord, inUse);
  }
}

} // namespace
} // namespace zenfo::test
