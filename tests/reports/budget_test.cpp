// The forecast budget: the twelve months of a group or account kept by REGBP, and riep3's print
// of one month's forecasts beside what the journals register up to a date.
#include "common/data_file_access.h"
#include "reports/budget.h"
#include "reports/ui/REGBP.h"
#include "reports/ui/riep3.h"
#include "common/ui/report/report_printer.h"
#include "reports_fixture.h"

#include <QComboBox>
#include <QDir>

namespace zenfo::test {
namespace {

// Follows a month's forecast from where it is stored to where it is printed. REGBP writes the
// twelve amounts of a group or account and reads them back, while budgetRows and composeBudget set
// one month of them beside what the journals registered up to a date; riep3 is the window that
// asks for that print. Tests seed the chart of accounts first, since forecasts and journal lines
// refer to its keys, then drive a window or call the functions directly. Printed text is compared
// whole with the files in expected/.
class BudgetTest : public LedgerReportsTest {
 protected:
  // Months are given from 1 and stored from index 0, so {3, 500} lands in m[2]. Months left out
  // stay zero; a month outside 1 to 12 would fall outside the array.
  static MonthlyForecasts months(std::initializer_list<std::pair<int, double>> set) {
    MonthlyForecasts m{};
    for (const auto& [month, amount] : set) m[size_t(month - 1)] = Currency::fromDouble(amount);
    return m;
  }
  // The folder is listed and searched without regard to case, so the file is found however the
  // engine spelled its name, even where the file system tells cases apart.
  static bool budgetFileExists() {
    const QString name = QFileInfo(dataFileName("bp")).fileName() + ".ISD";
    return QDir(DataPath).entryList(QDir::Files).contains(name, Qt::CaseInsensitive);
  }

  // Forecasts on a group and on accounts, and journal lines around the limit of 15/03/2016.
  void bookWithForecasts() {
    smallChart();
    // April's 999 is there to show up if a print for March took the wrong month.
    ASSERT_EQ(writeForecast("00051", months({{3, 500}, {4, 999}})), 0);
    ASSERT_EQ(writeForecast("00052", months({{3, 80}})), 0);
    ASSERT_EQ(writeForecast("00055", months({{3, 40}})), 0);
    sale(" 1", "10/03/2016", "00001", "00060", "00052", 100, 22);
    sale(" 2", "15/03/2016", "00002", "00060", "00052", -30);  // a credit note on the limit
    sale(" 3", "16/03/2016", "00003", "00060", "00052", 1000); // the day after
    purchase(" 1", "12/03/2016", "00001", "A1", "00061", "00052", 10);
    purchase(" 2", "01/02/2016", "00002", "A2", "00061", "00055", 50);
    purchase(" 3", "01/02/2016", "00003", "A3", "00061", "00062", 7);
    // With no account key this 1000 belongs to no row of the chart, so it must not swell a group's
    // registered amount.
    sale(" 4", "01/02/2016", "00004", "", "", 1000, 0, 0, "Senza conto");
  }

  QString amountIn(Form& w, int month) { return w.text(ctl::arrayName("text1", month)); }
};

TEST_F(BudgetTest, TheWindowKeepsTwelveMonthsPerGroupOrAccount) {
  smallChart();
  QPointer<Form> w = openWindow("REGBP", [] { return new REGBP; }, OpenMode::Child);
  activateWindow(w);
  // Opening the window alone must not create the file.
  EXPECT_FALSE(budgetFileExists());

  // Leaving the name with a group creates "bp" and shows no forecast yet.
  focusControl(*w, "text5");
  typeText(*w, "text5", "Spese generali");
  leaveField(*w, "text5");
  EXPECT_TRUE(budgetFileExists());
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(amountIn(*w, m), "0,00") << m;

  // Each month gets its own amount, 100,25 up to 1200,25, so a month stored one place off would
  // show. The point becomes a comma because that is the decimal sign the window shows and reads.
  for (int m = 1; m <= 12; ++m) w->setText(ctl::arrayName("text1", m), QString::number(m * 100 + 0.25, 'f', 2).replace('.', ','));
  click(*w, "command1");
  // After a confirmation the window is empty again with the focus in the name, ready for the next
  // one.
  EXPECT_EQ(w->text("text5"), "");
  EXPECT_EQ(focusedControl(*w), "text5");
  EXPECT_EQ(amountIn(*w, 1), "0,00");
  MonthlyForecasts stored;
  ASSERT_EQ(readForecast("00054", stored), Lookup::Found);
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(stored[size_t(m - 1)], Currency::fromDouble(m * 100 + 0.25)) << m;

  // The stored months come back when the name is left; typing in them then going back into the
  // name drops what was typed.
  typeText(*w, "text5", "Spese generali");
  leaveField(*w, "text5");
  EXPECT_EQ(amountIn(*w, 12), "1.200,25");
  w->setText(ctl::arrayName("text1", 12), "5");
  focusControl(*w, "text5");
  EXPECT_EQ(amountIn(*w, 12), "0,00");

  // Confirming zeros replaces all twelve with zeros.
  leaveField(*w, "text5");
  for (int m = 1; m <= 12; ++m) w->setText(ctl::arrayName("text1", m), "0");
  click(*w, "command1");
  stored.fill(Currency::fromDouble(1));  // the read must write every month
  // Still found: zeros are stored as a record like any other, they do not remove it.
  ASSERT_EQ(readForecast("00054", stored), Lookup::Found);
  EXPECT_EQ(stored, MonthlyForecasts{});
  EXPECT_TRUE(messages.prompts().isEmpty());
}

TEST_F(BudgetTest, CustomersSuppliersAndUnknownNamesAreRefusedAndNothingIsWritten) {
  smallChart();
  QPointer<Form> w = openWindow("REGBP", [] { return new REGBP; }, OpenMode::Child);
  activateWindow(w);
  click(*w, "command1");  // an empty name does nothing
  EXPECT_FALSE(budgetFileExists());

  for (const char* name : {"Bianchi Srl", "Verdi Spa", "Nessuno"}) {
    SCOPED_TRACE(name);
    // Beeps add up over the three names, so each round compares with the count it started from.
    const int beeps = messages.beeps();
    w->setText("text5", name);
    // An amount is entered too, so there would be something to write if the name were accepted.
    w->setText(ctl::arrayName("text1", 1), "10");
    click(*w, "command1");
    EXPECT_GT(messages.beeps(), beeps);
    EXPECT_EQ(focusedControl(*w), "text5");
  }
  // The table is opened only to look inside it and closed again; no record may have come from the
  // refused names.
  OpenBudgetFile();
  EXPECT_TRUE(dump("bp").empty());
  CloseBudgetFile();
  const QString refused = QString::fromUtf8("\"%1\" non è un mastro o un conto del piano dei conti");
  // The whole list is compared in order, which also proves that the click on an empty name asked
  // nothing.
  EXPECT_EQ(messages.prompts(), (QStringList{refused.arg("Bianchi Srl"), refused.arg("Verdi Spa"), refused.arg("Nessuno")}));
}

TEST_F(BudgetTest, TheTypeAheadCompletesOnlyGroupsAndAccounts) {
  smallChart();
  // This customer sorts before "Acquisti" and also begins with "Acq", so a completion that looked
  // at every kind of account would offer it first.
  putAccount("00064", "Acqua Minerale Srl", "c", "00001", "");
  AutoCompleteParam = true;
  QPointer<Form> w = openWindow("REGBP", [] { return new REGBP; }, OpenMode::Child);
  activateWindow(w);
  focusControl(*w, "text5");
  typeText(*w, "text5", "Acq");
  EXPECT_EQ(w->text("text5"), "Acquisti");
}

TEST_F(BudgetTest, ThePrintSetsTheMonthsForecastBesideTheRegisteredAmounts) {
  bookWithForecasts();
  const std::vector<BudgetReportRow> groups = budgetRows(RowKind::Groups, "15/03/2016", 3).value();
  ASSERT_EQ(groups.size(), 5u);
  // Registered up to the 15th: 100 - 30 + 10 = 80. The credit note on the limit date counts, the
  // 1000 of the day after does not, and neither does the 22 that goes with the first sale.
  EXPECT_EQ(groups[0], (BudgetReportRow{"00051", "Ricavi & proventi", "r", Currency::fromDouble(80), Currency::fromDouble(500)}));
  // The 50 comes from the purchase on 00055, yet that account's forecast of 40 is not carried up:
  // a group shows only a forecast written on the group itself.
  EXPECT_EQ(groups[1], (BudgetReportRow{"00054", "Spese generali", "c", Currency::fromDouble(50), Currency()}));

  printReportLines(composeBudget({RowKind::Groups, "15/03/2016", 3}).value(), true);
  EXPECT_EQ(lastDocumentText(), expectedReport("budget_groups.txt"));
  printReportLines(composeBudget({RowKind::Accounts, "15/03/2016", 3}).value(), true);
  EXPECT_EQ(lastDocumentText(), expectedReport("budget_accounts.txt"));
  EXPECT_EQ(previews, 2);
}

TEST_F(BudgetTest, APageBreaksAfterLinesPerPageAndAnEmptyChartPrintsZeroTotals) {
  // No chart has been seeded yet, so this print has totals and no rows.
  printReportLines(composeBudget({RowKind::Groups, "31/12/2016", 1}).value(), true);
  EXPECT_EQ(lastDocumentText(), expectedReport("budget_empty.txt"));

  // Lowered so that the four groups added below do not fit on one page.
  LinesPerPage = 7;
  for (int g = 1; g <= 4; ++g) {
    const QString key = QStringLiteral("000%1").arg(70 + g);
    // Keys run from 00071 to 00074; the last group is of type "c" and the others "r", so both
    // kinds take part in the totals.
    putAccount(key, QStringLiteral("Ricavi %1").arg(g), "m", key, g == 4 ? "c" : "r");
  }
  ASSERT_EQ(writeForecast("00072", months({{1, 12.5}})), 0);
  printReportLines(composeBudget({RowKind::Groups, "31/12/2016", 1}).value(), true);
  EXPECT_EQ(lastDocumentText(), expectedReport("budget_pages.txt"));
}

TEST_F(BudgetTest, ThePrintWindowChecksItsDateAndPrintsTheChosenKindAndMonth) {
  bookWithForecasts();
  QPointer<Form> w = openWindow("riep3", [] { return new riep3; }, OpenMode::Child);
  activateWindow(w);
  EXPECT_EQ(w->text("text2"), "15/05/2016");
  EXPECT_EQ(w->text("Combo1"), "5");
  EXPECT_EQ(w->control<QComboBox>("Combo1")->count(), 12);
  EXPECT_TRUE(w->isChecked("Option1"));

  // A day that April does not have, the mask left blank and no text at all must be refused alike.
  for (const char* date : {"31/04/2016", "__/__/____", ""}) {
    SCOPED_TRACE(date);
    messages.clear();
    // Kept to compare with afterwards: a refused date must not compose a new document.
    const auto before = lastReportDocument();
    w->setText("text2", date);
    click(*w, "command1");
    EXPECT_EQ(messages.prompts(), QStringList{"La data inserita non è valida"});
    EXPECT_EQ(focusedControl(*w), "text2");
    EXPECT_EQ(lastReportDocument(), before);
  }

  messages.clear();
  w->setText("text2", "15/03/2016");
  // The list counts from 0, so index 2 is March.
  w->control<QComboBox>("Combo1")->setCurrentIndex(2);
  click(*w, "Option2");
  // Ticked, the print goes to the preview; the second click further down clears it, and the same
  // print then goes to the printer, leaving the preview count at 1.
  click(*w, "Check1");
  click(*w, "command1");
  EXPECT_TRUE(messages.prompts().isEmpty());
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(lastDocumentText(), expectedReport("budget_accounts.txt"));
  click(*w, "Check1");
  click(*w, "command1");
  EXPECT_EQ(previews, 1);
  EXPECT_TRUE(QFileInfo::exists(printerFile));
}

TEST_F(BudgetTest, CreaPdfFromThePreviewKeepsTheBudget) {
  bookWithForecasts();
  QPointer<Form> w = openWindow("riep3", [] { return new riep3; }, OpenMode::Child);
  activateWindow(w);
  w->setText("text2", "15/03/2016");
  w->control<QComboBox>("Combo1")->setCurrentIndex(2);
  click(*w, "Option2");
  click(*w, "Check1");
  // The click is handed over as an action, so the helper decides when the print starts and can
  // deal with the preview it opens.
  expectPdfOfPreview(expectedReport("budget_accounts.txt"), [&] { click(*w, "command1"); });
}

} // namespace
} // namespace zenfo::test
