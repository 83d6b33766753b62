// STRIV driven by its control names: the rules of its boxes, the refusal of sheet 0, the gaps
// shown while the print runs, the pages that reach the preview, and the register's state stored
// only when the pages reached a printer or a PDF file.
#include "register_print_outcomes.h"

#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/progress.h"
#include "common/records/company_records.h"
#include "common/records/table.h"
#include "common/ui/report/ANTEP.h"
#include "common/ui/report/report_output.h"
#include "support/expected_text.h"
#include "vat/register_state.h"
#include "vat/ui/STRIV.h"
#include "support/data_seeding.h"
#include "support/lock_held_elsewhere.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>


#include <chrono>

namespace zenfo::test {
namespace {

class SalesRegisterWindowTest : public RegisterOutcomeTest {
 protected:
  void SetUp() override {
    RegisterOutcomeTest::SetUp();
    loadTestBook("vat_codes.book");
    loadTestBook("sales_2016.book");
    workingContext().editCompany().CompanyAddress = "Via Roma 1";
    workingContext().editCompany().CompanyCity = "10100 Torino TO";
    workingContext().editCompany().CompanyVatNumber = "01234567890";
  }
  ~SalesRegisterWindowTest() override { closeWindows(); }

  static QPointer<Form> open() { return openWindow("STRIV", [] { return new STRIV; }, OpenMode::Child); }
  [[nodiscard]]
  static std::optional<RegisterState> state(std::string_view counter) { return readRegisterState(counter, 0); }
  static QString expected(const QString& name) { return expectedText(__FILE__, name); }
  // March of the ordinary register, as the window prints it.
  static void chooseMarch(Form& w, bool preview, bool definitive) {
    click(w, "mese3");
    w.setChecked("Check2", preview);
    w.setChecked("Check1", definitive);
  }
};

bool isGrey(QWidget* field) { return field->palette().color(QPalette::Base) == QColor(224, 224, 224); }

TEST_F(SalesRegisterWindowTest, LoadsTheStoredStateAndTheBoxesFollowEachOther) {
  setState(SalesRegisterCounter, 2, "02");
  setState(SectionalSalesRegisterCounter, 4, "01");
  QPointer<Form> w = open();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->text("Label2"), "Febbraio");
  EXPECT_EQ(w->text("text2"), "3");
  EXPECT_TRUE(w->isChecked("mese5"));  // the clock's month
  EXPECT_EQ(w->text("Check5"), "Stampa: 2016/numero");
  EXPECT_TRUE(w->isChecked("Check3"));
  EXPECT_FALSE(w->control("text10")->isEnabled());
  EXPECT_TRUE(isGrey(w->control("text10")));
  EXPECT_FALSE(w->control("Check5")->isEnabled());
  // Digits only, as many as each field holds: a key past them is refused with a beep.
  for (const auto& [field, length] : {std::pair{"text2", 5}, std::pair{"text10", 7}, std::pair{"text40", 2}}) {
    SCOPED_TRACE(field);
    QLineEdit* edit = w->lineEdit(field);
    const bool enabled = edit->isEnabled();
    edit->setEnabled(true);
    const QString before = edit->text();
    edit->clear();
    focusControl(*w, field);
    messages.clear();
    typeText(*w, field, QString(length + 1, u'7'));
    EXPECT_EQ(edit->text(), QString(length, u'7'));
    EXPECT_EQ(messages.beeps(), 1);
    edit->setText(before);
    edit->setEnabled(enabled);
  }

  click(*w, "Check4");
  EXPECT_TRUE(w->control("text10")->isEnabled());
  EXPECT_EQ(w->control("text10")->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
  EXPECT_TRUE(w->control("Check5")->isEnabled());
  click(*w, "Check5");
  EXPECT_TRUE(w->isChecked("Check5"));

  // No company heading, no sheet numbers: the numbering boxes go with it.
  click(*w, "Check3");
  EXPECT_FALSE(w->isChecked("Check4"));
  EXPECT_FALSE(w->control("Check4")->isEnabled());
  EXPECT_FALSE(w->control("text10")->isEnabled());
  EXPECT_TRUE(isGrey(w->control("text10")));
  EXPECT_FALSE(w->isChecked("Check5"));
  EXPECT_FALSE(w->control("Check5")->isEnabled());
  click(*w, "Check3");
  EXPECT_TRUE(w->control("Check4")->isEnabled());
  EXPECT_FALSE(w->isChecked("Check4"));

  click(*w, "Check15");
  EXPECT_EQ(w->text("Label2"), "Gennaio");
  EXPECT_EQ(w->text("text2"), "5");
  click(*w, "Check15");
  EXPECT_EQ(w->text("Label2"), "Febbraio");
  EXPECT_EQ(w->text("text2"), "3");
  EXPECT_TRUE(failures.empty());
}

TEST_F(SalesRegisterWindowTest, SheetNumberingFromZeroIsRefusedAndNothingHappens) {
  QPointer<Form> w = open();
  chooseMarch(*w, false, true);
  click(*w, "Check4");
  for (const char* first : {"", "0", "00"}) {
    SCOPED_TRACE(first);
    messages.clear();
    w->setText("text10", first);
    const std::vector<std::string> before = dump("pr");
    const int jobs = printJobsForTests();
    click(*w, "command1");
    EXPECT_EQ(messages.beeps(), 1);
    EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Il numero di pagina iniziale non può essere zero", 48, "Errore"}}));
    EXPECT_EQ(printJobsForTests(), jobs);
    EXPECT_EQ(dump("pr"), before);
    EXPECT_TRUE(w->isChecked("Check4"));
    EXPECT_EQ(w->text("text10"), first);
  }
  EXPECT_TRUE(modals.seen().isEmpty());
}

TEST_F(SalesRegisterWindowTest, GapsAreShownWhileThePrintRunsAndThePreviewHoldsTheComposedPages) {
  QPointer<Form> w = open();
  chooseMarch(*w, true, false);
  QString previewed;
  modals.expect("ANTEP", [&](Form& preview) {
    // The gaps were shown before the pages: the preview comes after the walk.
    EXPECT_EQ(messages.shown().size(), 3u);
    previewed = documentText(*static_cast<ANTEP&>(preview).controller().document());
    click(preview, "command3");
  });
  click(*w, "command1");
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Salto fattura dal numero: 3- 5", 64, "Zenfo"},
                                                          {"Salto fattura dal numero: 6- 4", 64, "Zenfo"},
                                                          {"Salto fattura dal numero: 4- 7", 64, "Zenfo"}}));
  EXPECT_EQ(previewed, expected("sales_2016_03.txt"));
  EXPECT_TRUE(modals.allUsed());
}

// Where the pages went decides whether the register's state is stored: only pages that reached
// a printer or a PDF file count, and a register whose journal could not be read is never stored.
TEST_F(SalesRegisterWindowTest, TheStateIsStoredOnlyWhenThePagesReachedPaperOrAFile) {
  expectStoredOnlyWhenThePagesReachedPaperOrAFile(
      {"STRIV", [] { return new STRIV; }, SalesRegisterCounter, "iv", [](Form& w) { click(w, "mese3"); }, {8, "03"}, "Marzo"});
}

TEST_F(SalesRegisterWindowTest, SectionalRegisterStoresItsOwnCounter) {
  setState(SalesRegisterCounter, 40, "02");
  QPointer<Form> w = open();
  chooseMarch(*w, false, true);
  click(*w, "Check15");
  EXPECT_EQ(w->text("text2"), "1");
  click(*w, "command1");
  EXPECT_EQ(state(SectionalSalesRegisterCounter)->lastNumber, 2);
  EXPECT_EQ(state(SectionalSalesRegisterCounter)->month, "03");
  EXPECT_EQ(state(SalesRegisterCounter)->lastNumber, 40);
  EXPECT_EQ(messages.prompts(), QStringList{"Salto fattura dal numero: 20001- 20003"});
}

// A journal that cannot be opened is a journal not read: no register of none of its lines.
TEST_F(SalesRegisterWindowTest, AJournalThatCannotBeOpenedPrintsNothingAndStoresNothing) {
  EXPECT_EQ(datafiles::kill(dataFileName("iv")), 0);
  const std::vector<std::string> before = dump("pr");
  QPointer<Form> w = open();
  chooseMarch(*w, false, true);
  const int jobs = printJobsForTests();
  click(*w, "command1");
  EXPECT_EQ(printJobsForTests(), jobs);
  ASSERT_FALSE(failures.empty());
  EXPECT_EQ(failures.front().operation, 2);
  EXPECT_EQ(failures.front().position, 25);
  EXPECT_EQ(dump("pr"), before);
}

// The operator's "&Annulla" in the progress window: nothing printed, nothing stored.
TEST_F(SalesRegisterWindowTest, CancellingTheProgressPrintsAndStoresNothing) {
  struct CancelledView : ProgressView {
    void setValue(std::int64_t, std::int64_t) override {}
    bool cancelRequested() override { return true; }
  };
  auto fake = std::chrono::steady_clock::time_point{};
  const ProgressClock clock = setProgressClock([&] { return fake += std::chrono::seconds(2); });
  const ProgressViewFactory views = setProgressViewFactory([](const QString&) { return std::make_unique<CancelledView>(); });
  const std::vector<std::string> before = dump("pr");
  QPointer<Form> w = open();
  chooseMarch(*w, false, true);
  const int jobs = printJobsForTests();
  click(*w, "command1");
  setProgressClock(clock);
  setProgressViewFactory(views);
  EXPECT_EQ(printJobsForTests(), jobs);
  EXPECT_EQ(dump("pr"), before);
}

// Two workstations: while one holds the register's counter, the other's definitive store waits
// for it (three seconds of its clock) and then writes its whole state over what the first wrote.
TEST_F(SalesRegisterWindowTest, AStoreWaitsForTheOtherWorkstationsLockThenWritesAWholeState) {
  int32_t pr = 0;
  ASSERT_EQ(datafiles::open(dataFileName("pr"), pr), 0);
  {
    LockHeldElsewhere other(pr);
    other.hold(std::string(SalesRegisterCounter), [pr] {
      CounterRecord theirs;
      theirs.CounterValue = 5;
      theirs.CounterText = "02";
      EXPECT_EQ(Table<CounterRecord>("pr", pr).put(std::string(SalesRegisterCounter), theirs, isam::InsertOrReplace), 0);
    });
    EXPECT_EQ(storeRegisterState(SalesRegisterCounter, {8, "03"}, 804), StoreResult::Stored);
    EXPECT_TRUE(other.released());
  }
  EXPECT_EQ(VmxClose(pr), 0);
  const std::optional<RegisterState> stored = state(SalesRegisterCounter);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->lastNumber, 8);
  EXPECT_EQ(stored->month, "03");
  EXPECT_TRUE(messages.shown().empty());
}

} // namespace
} // namespace zenfo::test
