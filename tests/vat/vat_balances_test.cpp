// The VAT balances and what reads and writes them besides the settlement: the previous-year
// credit, the override of a period's balance, two workstations storing at once, and the VAT
// position on screen.
#include "settlement_fixture.h"

#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/ui/forms/field_bindings.h"
#include "common/globals.h"
#include "common/record_lock_wait.h"
#include "common/records/table.h"
#include "common/records/vat_balance_record.h"
#include "common/ui/report/report_printer.h"
#include "isam/isam.h"
#include "vat/ui/settlement_print.h"
#include "vat/ui/REGCRED.h"
#include "vat/ui/VIVA.h"
#include "vat/ui/varsi.h"
#include "vat/vat_position.h"
#include "common/working_context.h"
#include "support/other_process.h"
#include "support/stored_record.h"

#include <QFile>
#include <QPointer>

#include <chrono>
#include <thread>

namespace zenfo::test {
namespace {

Currency vatBalancesMoney(const char* text) { return *Currency::fromText(QString::fromLatin1(text)); }

VatJournalLine vatBalancesLine(int month, const QString& code, const char* vat, const QString& split = {}) {
  // The taxable amount stays zero, since the expected positions are made of VAT amounts alone.
  return {month, code, Currency(), vatBalancesMoney(vat), split};
}

// The position is previous balance plus purchases minus sales minus receipts. For March that is
// -10 + 101 - 35 - 10 = 46, with 101 = 100 + 1, 35 = 30 + 5 and 10 = 4 + 6. The first quarter has
// the same lines but opens from slot 13: 500 + 101 - 35 - 10 = 556. With no balances the second
// quarter starts from 0 and has April's 1000.
TEST(VatPositionTest, KeepsItsOwnRulesApartFromTheSettlements) {
  std::array<VatRow, VatCodeRowCount> rows;
  rows[0] = {"22", 22, 0, ""};
  rows[1] = {"22I", 22, 100, ""};
  rows[2] = {"E10", 0, 0, ""};
  const VatCodeSnapshot codes(rows);
  VatBooks books;
  books.purchases = {vatBalancesLine(3, "22", "100"), vatBalancesLine(3, "22I", "50"),  // non-deductible: left out
                     vatBalancesLine(3, "E10", "1"),                         // rate 0 but deductible: counted
                     vatBalancesLine(3, "XX", "7"), vatBalancesLine(3, "", "9"),        // not in the table: left out
                     vatBalancesLine(4, "22", "1000")};
  books.sales = {vatBalancesLine(3, "22", "30"), vatBalancesLine(3, "22", "20", "1"),  // split payment: left out
                 vatBalancesLine(3, "XX", "5")};                            // any code counts
  books.receipts = {vatBalancesLine(3, "", "4"), vatBalancesLine(3, "ZZ", "6")};       // every line counts
  VatBalanceSlots balances;
  balances.slot(2) = vatBalancesMoney("-10");
  balances.slot(13) = vatBalancesMoney("500");

  const VatPosition march = computeVatPosition(VatPeriod::monthly(3), balances, codes, books);
  EXPECT_EQ(march, (VatPosition{vatBalancesMoney("-10"), vatBalancesMoney("101"), vatBalancesMoney("35"), vatBalancesMoney("10"), vatBalancesMoney("46")}));
  const VatPosition first = computeVatPosition(VatPeriod::quarterly(1), balances, codes, books);
  EXPECT_EQ(first.previousBalance, vatBalancesMoney("500"));
  EXPECT_EQ(first.position, vatBalancesMoney("556"));
  EXPECT_EQ(computeVatPosition(VatPeriod::quarterly(2), std::nullopt, codes, books).position, vatBalancesMoney("1000"));
}

class VatBalancesTest : public SettlementTestBase {
 protected:
  // The base set-up runs first and the clock is set after it, so this day in May is the one that
  // holds. The checks on mese5 and trim2 rely on it.
  void SetUp() override {
    SettlementTestBase::SetUp();
    setCurrentDateForTests(QDate(2016, 5, 10));
  }

  Form& openCredit() { return *openWindow(REGCRED::WindowName, [] { return new REGCRED; }, OpenMode::Child); }

  // The first lines of the summary of a settlement of `period`.
  static QString previousLine(const VatPeriod& period) {
    SettlementRequest r;
    // The period is assigned after fillProgramSettings, so that the caller's choice stands. The
    // line is then looked for in the last printed report, under either the credit or the debit
    // label, and an empty string comes back if neither is there.
    fillProgramSettings(r.settings);
    r.settings.period = period;
    PrintVatSettlement(r);
    for (const QStringList& page : lastReportDocument()->pageLineTexts())
      for (const QString& text : page)
        if (text.startsWith("Credito precedente:") || text.startsWith("Debito precedente :")) return text;
    return {};
  }
};

// The minus sign is not taken, so "-1234,5" is stored as 1234.5, and in slot 13 alone. January and
// the first quarter both open from that slot and print the same line.
TEST_F(VatBalancesTest, ThePreviousYearsCreditGoesToItsSlotAloneAndOpensTheYear) {
  putBalances({{1, 11}, {2, -22}, {12, 12}, {13, 5}});
  Form& w = openCredit();
  QPointer<Form> window(&w);
  typeText(w, "text1", "-1234,5");
  click(w, "command1");
  EXPECT_TRUE(isClosed(window));
  EXPECT_EQ(balances(), balancesWith({{1, 11}, {2, -22}, {12, 12}, {13, 1234.5}}));
  EXPECT_EQ(previousLine(VatPeriod::monthly(1)), "Credito precedente:       1.234,50");
  EXPECT_EQ(previousLine(VatPeriod::quarterly(1)), "Credito precedente:       1.234,50");

  // Confirming a newly opened window with nothing typed stores 0 over the 1234.5, so slot 13 is no
  // longer among the expected values. The earlier credit does not survive a plain "OK".
  Form& again = openCredit();
  click(again, "command1");
  EXPECT_EQ(balances(), balancesWith({{1, 11}, {2, -22}, {12, 12}}));
  EXPECT_EQ(failures, std::vector<ReportedFailure>{});
}

// One record holds all the slots, so a store changes a record that already exists. When it is
// missing, the failure is reported, no new record is created, and the window keeps the typed
// 100,00 on screen.
TEST_F(VatBalancesTest, AnUnreadableRecordWritesNothingAndKeepsTheEditorOpen) {
  putBalances({{13, 5}});
  OpenVatBalanceFile();
  ASSERT_EQ(workingContext().table<VatBalanceRecord>().remove("1"), 0);
  CloseVatBalanceFile();
  Form& w = openCredit();
  QPointer<Form> window(&w);
  typeText(w, "text1", "100");
  click(w, "command1");
  EXPECT_FALSE(isClosed(window));
  EXPECT_EQ(w.text("text1"), "100,00");
  EXPECT_EQ(failures, (std::vector<ReportedFailure>{{isam::NotFound, 5, 11, 994}}));
  OpenVatBalanceFile();
  EXPECT_FALSE(workingContext().table<VatBalanceRecord>().find("1").ok());
  CloseVatBalanceFile();
}

// The balances are compared after "No", to show that nothing was written, and again after "Yes".
// The third quarter shares slot 3 with March, so March's 30 becomes -40, and the fourth quarter
// then opens with it as a debit. Unlike the previous-year credit, this field takes a minus sign.
TEST_F(VatBalancesTest, TheOverrideAsksFirstThenWritesTheChosenMonthOrQuarter) {
  putBalances({{3, 30}, {5, 50}, {13, 1}});
  modals.expect("varsi", [this](Form& w) {
    EXPECT_TRUE(w.isChecked("Option1"));
    EXPECT_TRUE(w.isChecked("mese5"));
    EXPECT_TRUE(w.isChecked("trim2"));
    typeText(w, "TEXT1", "-40");
    // The answer is queued before the click, because the question is asked and answered during it.
    messages.answerNext(AnswerNo);
    click(w, "command1");
    EXPECT_EQ(balances(), balancesWith({{3, 30}, {5, 50}, {13, 1}}));
    EXPECT_EQ(w.text("TEXT1"), "-40,00");
    click(w, "Option2");
    click(w, "trim3");
    messages.answerNext(AnswerYes);
    click(w, "command1");
  });
  openWindow(varsi::WindowName, [] { return new varsi; }, OpenMode::Modal);
  ASSERT_TRUE(modals.allUsed());
  EXPECT_EQ(messages.shown().at(0).prompt, "Variare il saldo iva con il valore inserito?");
  EXPECT_EQ(messages.shown().at(0).style, 292);
  EXPECT_EQ(messages.shown().at(0).title, "Attenzione");
  EXPECT_EQ(balances(), balancesWith({{3, -40}, {5, 50}, {13, 1}}));
  EXPECT_EQ(previousLine(VatPeriod::quarterly(4)), "Debito precedente :          40,00");
}

// A figure the amount field cannot read ("1.234.56", a dot for the decimal comma) is refused as
// the field is left: neither window stores a balance, asks its question or takes it as 0, by a
// click or by Enter.
TEST_F(VatBalancesTest, AFigureTheFieldCannotReadIsNeverStored) {
  putBalances({{12, -1234.56}, {13, 1234.56}});
  Form& w = openCredit();
  QPointer<Form> window(&w);
  typeText(w, "text1", "1.234.56");
  pressKey(w, "text1", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  ASSERT_FALSE(isClosed(window));
  click(w, "command1");
  ASSERT_FALSE(isClosed(window));
  EXPECT_EQ(focusedControl(w), "text1");
  EXPECT_EQ(w.text("text1"), "1.234.56");
  EXPECT_GT(messages.beeps(), 0);

  modals.expect("varsi", [](Form& v) {
    click(v, "mese12");
    typeText(v, "TEXT1", "1.234.56");
    click(v, "command1");
    EXPECT_EQ(focusedControl(v), "TEXT1");
    click(v, "Command2");
  });
  openWindow(varsi::WindowName, [] { return new varsi; }, OpenMode::Modal);
  ASSERT_TRUE(modals.allUsed());
  EXPECT_TRUE(messages.shown().empty());  // not even the question
  EXPECT_EQ(balances(), balancesWith({{12, -1234.56}, {13, 1234.56}}));
}

// Both slots lie in the same record, so each store has to work from what the record holds once it
// has the lock. Writing back a copy read before the wait would undo the other store: slot 13 would
// return to 5, or slot 4 to 1.
TEST_F(VatBalancesTest, TwoWorkstationsStoringTwoSlotsAtOnceKeepBoth) {
  putBalances({{13, 5}, {4, 1}});
  // A third workstation holds the record while the credit window of one and the definitive
  // settlement of the other ask to store their slots; both wait, then each stores its own.
  OpenVatBalanceFile();
  const Table<VatBalanceRecord> held = workingContext().table<VatBalanceRecord>();
  ASSERT_EQ(held.lock("1"), 0);
  struct Store {
    int slot;
    int64_t euros;
    int16_t writePosition;
  };
  // Each says once that it waits for the lock; each pause is the wait's own.
  Turn waiting;
  std::vector<pid_t> children;
  for (const Store& store : {Store{13, 700, 448}, Store{4, -12, 1000}}) {
    children.push_back(runElsewhere([&] {
      bool told = false;
      // Each process signals at its first pause and not again. Without the flag one process could
      // signal twice and satisfy both takes below while the other had not yet asked for the lock.
      setLockWaitClockForTests({[] { return std::chrono::steady_clock::now(); }, [&](std::chrono::milliseconds) {
                                  if (!told) told = waiting.give();
                                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                }});
      // Exit code 0 needs both a finished store and a signal given, so a process that got through
      // without waiting counts as a failure.
      return changeVatBalanceSlot(store.slot, Currency::fromWhole(store.euros), 994, store.writePosition).done() && told ? 0 : 1;
    }));
  }
  const bool bothWait = waiting.take() && waiting.take();
  EXPECT_TRUE(bothWait) << "a store did not wait for the lock";
  EXPECT_EQ(storedRecord(held.find("1")), balancesWith({{13, 5}, {4, 1}}));  // nobody wrote meanwhile
  // The lock has to be released before the exit codes are awaited, since the two stores cannot
  // finish while it is held.
  EXPECT_EQ(held.unlock("1"), 0);
  CloseVatBalanceFile();
  for (const pid_t child : children) EXPECT_EQ(exitCodeOf(child), 0);
  EXPECT_EQ(balances(), balancesWith({{4, -12}, {13, 700}}));
}

// May opens from slot 4: -10 - 1100 = -1110, shown without its sign under the debit label.
// Choosing another month empties the figures, so they cannot be read against the wrong period, but
// the label stays until the next run. July comes to 0, and 0 is labelled as a credit.
TEST_F(VatBalancesTest, ThePositionShowsTheFiguresAndEmptiesThemWhenAnotherPeriodIsChosen) {
  putBalances({{4, -10}});
  loadTestBook("settlement.book");
  Form& w = *openWindow(VIVA::WindowName, [] { return new VIVA; }, OpenMode::Child);
  EXPECT_TRUE(w.isChecked("Option1"));
  EXPECT_TRUE(w.isChecked("mese5"));
  EXPECT_TRUE(w.isChecked("trim2"));
  click(w, "command1");
  const QStringList values = {w.text("Label6"), w.text("Label7"), w.text("Label8"), w.text("Label9"), w.text("Label10")};
  EXPECT_EQ(values, (QStringList{"-10,00", "0,00", "1.100,00", "0,00", "1.110,00"}));
  EXPECT_EQ(w.text("Label5"), "Iva a debito:");
  click(w, "mese7");
  EXPECT_EQ(w.text("Label6"), "");
  EXPECT_EQ(w.text("Label10"), "");
  EXPECT_EQ(w.text("Label5"), "Iva a debito:");
  click(w, "command1");
  EXPECT_EQ(w.text("Label10"), "0,00");
  EXPECT_EQ(w.text("Label5"), "Iva a credito:");
}

}  // namespace
}  // namespace zenfo::test
