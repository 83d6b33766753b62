// The ledger reports over a small book: the sums per group, the summary on screen, the printed
// summary and the account card. Printed pages are compared with the expected texts in
// expected/, one line of the file per printed line, a form feed between pages.
#include "common/account_totals.h"
#include "reports/account_card.h"
#include "reports/ledger_summary.h"
#include "common/ui/report/report_printer.h"
#include "reports_fixture.h"
#include "reports/ui/RIEP1.h"
#include "reports/ui/STASCHE.h"
#include "reports/ui/riep2.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <map>

namespace zenfo::test {
namespace {

std::map<QString, QString> totalsOf(const std::vector<MastroRow>& rows) {
  std::map<QString, QString> out;
  for (const MastroRow& row : rows) out[row.MastroKey] = formatAmount(row.MastroTotal);
  return out;
}

TEST_F(LedgerReportsTest, SumByMastroAddsEachLineToItsAccountsGroup) {
  smallBook();
  struct Case {
    const char* what;
    std::optional<QString> from, to;
    std::map<QString, QString> totals;
  };
  const Case cases[] = {
      {"the whole year", std::nullopt, std::nullopt,
       {{"00051", "95,00"}, {"00054", "50,00"}, {"00057", "0,00"}, {"00059", "7,00"}, {"00063", "0,00"}}},
      {"both ends included, the day before and after left out", "10/03/2016", "20/03/2016",
       {{"00051", "70,00"}, {"00054", "50,00"}, {"00057", "0,00"}, {"00059", "7,00"}, {"00063", "0,00"}}},
      {"an upper limit only", std::nullopt, "15/03/2016",
       {{"00051", "115,00"}, {"00054", "50,00"}, {"00057", "0,00"}, {"00059", "7,00"}, {"00063", "0,00"}}},
      {"one day", "20/03/2016", "20/03/2016",
       {{"00051", "-30,00"}, {"00054", "0,00"}, {"00057", "0,00"}, {"00059", "0,00"}, {"00063", "0,00"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<MastroRow> rows = SumByMastro(c.from, c.to).value();
    EXPECT_EQ(totalsOf(rows), c.totals);
  }
  // The rows follow the chart's type index, names and sides as the groups store them.
  const std::vector<MastroRow> rows = SumByMastro().value();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].MastroName, "Ricavi & proventi");
  EXPECT_EQ(rows[3].MastroSide, "o");
  EXPECT_EQ(formatAmount(sideTotal(rows, RevenuesSide)), "95,00");
  EXPECT_EQ(formatAmount(sideTotal(rows, CostsSide)), "50,00");
}

TEST_F(LedgerReportsTest, RowsAndCardLinesStandInTheirColumns) {
  EXPECT_EQ(mastroRowText("Spese", Currency::fromDouble(1234.5)), "Spese" + QString(25, u' ') + "      1.234,50");
  EXPECT_EQ(mastroRowText("Spese", Currency::fromDouble(-0.5)).size(), 44);
  // An amount wider than its column widens the row, never loses digits.
  EXPECT_TRUE(mastroRowText("Spese", Currency::fromDouble(1234567890.12)).endsWith(" 1.234.567.890,12"));

  CardLine purchase{"20160315", "00012", "15/03/2016", "A/2016/0001-XYZ-LONGER", "Verdi Spa", Currency::fromWhole(100)};
  const QString text = cardLineText(purchase);
  EXPECT_EQ(text.size(), 90);
  EXPECT_EQ(text.mid(0, 10), "15/03/2016");
  EXPECT_EQ(text.mid(11, 6), "    12");
  EXPECT_EQ(text.mid(18, 10), "15/03/2016");
  EXPECT_EQ(text.mid(29, 16), "A/2016/0001-XYZ-");
  EXPECT_EQ(text.mid(46, 31), "Verdi Spa" + QString(22, u' '));
  EXPECT_EQ(text.mid(77), "       100,00");
  CardLine receipt{"20160316", "", "", "", "Corrispettivo di una giornata di lavoro", Currency::fromDouble(-1.5)};
  EXPECT_EQ(cardLineText(receipt).mid(11, 6), "      ");
  EXPECT_EQ(cardLineText(receipt).mid(46, 31), "Corrispettivo di una giornata d");
  EXPECT_EQ(cardLineText(receipt).mid(77), "        -1,50");
}

TEST_F(LedgerReportsTest, TheScreenSummaryListsEachSideWithItsTotals) {
  smallBook();
  QPointer<Form> w = openWindow("RIEP1", [] { return new RIEP1; }, OpenMode::Child);
  activateWindow(w);
  EXPECT_EQ(listItems(w->control<QListWidget>("List1")),
            QStringList({mastroRowText("Ricavi & proventi", Currency::fromDouble(95)).replace("&", "&&"),
                         mastroRowText("Senza righe", Currency())}));
  EXPECT_EQ(listItems(w->control<QListWidget>("list2")),
            QStringList({mastroRowText("Spese generali", Currency::fromDouble(50)),
                         mastroRowText("Acquisti", Currency())}));
  EXPECT_EQ(w->text("Label3"), "95,00");
  EXPECT_EQ(w->text("Label4"), "50,00");
  EXPECT_EQ(w->text("Label5"), "45,00");
  pressKey(*w, "List1", Qt::Key_Escape);
  EXPECT_TRUE(isClosed(w));
}

TEST_F(LedgerReportsTest, AChartWithoutGroupsShowsEmptyListsAndZeroTotals) {
  sale(" 1", "10/03/2016", "00001", "00060", "00052", 100);
  QPointer<Form> w = openWindow("RIEP1", [] { return new RIEP1; }, OpenMode::Child);
  EXPECT_EQ(w->control<QListWidget>("List1")->count(), 0);
  EXPECT_EQ(w->control<QListWidget>("list2")->count(), 0);
  for (const char* total : {"Label3", "Label4", "Label5"}) EXPECT_EQ(w->text(total), "0,00") << total;

  printReportLines(composeGeneralSummary({"01/01/2016", "31/12/2016", "15/05/2016"}).value(), true);
  EXPECT_EQ(lastDocumentText(), expectedReport("summary_without_groups.txt"));
}

// Seven revenue groups and a page of ten lines: the first page takes the eight heading lines
// (counted as five) and six rows before its closing rule; the seventh row opens the second page
// under the five-line heading.
TEST_F(LedgerReportsTest, ThePrintedSummaryBreaksItsPagesByTheLineCounter) {
  LinesPerPage = 10;
  sevenRevenueGroups();
  const ReportLines lines = composeGeneralSummary({"01/02/2016", "29/02/2016", "non è una data"}).value();
  printReportLines(lines, true);
  EXPECT_EQ(lastDocumentText(), expectedReport("summary_pages.txt"));
  // The pages are the report's own: the printer adds no break of its own.
  EXPECT_EQ(lines.pages().size(), 3);
  EXPECT_EQ(lastReportDocument()->pageCount(), 3);
}

TEST_F(LedgerReportsTest, TheSummaryWindowChecksItsDatesBeforePrinting) {
  smallBook();
  QPointer<Form> w = openWindow("riep2", [] { return new riep2; }, OpenMode::Child);
  activateWindow(w);
  EXPECT_EQ(w->text("text1"), "01/01/2016");
  EXPECT_EQ(w->text("text2"), "15/05/2016");
  EXPECT_EQ(w->text("Text3"), "15/05/2016");
  EXPECT_FALSE(w->isChecked("Check1"));

  struct Case {
    const char* from;
    const char* to;
    const char* message;
    const char* focus;
  };
  const Case refusals[] = {
      {"", "31/12/2016", "Inserire la data iniziale", "text1"},
      {"31/04/2016", "__/__/____", "La data iniziale non è valida", "text1"},
      {"01/04/2016", "31/04/2016", "La data finale non è valida", "text2"},
      {"02/04/2016", "01/04/2016", "La data finale è minore della data iniziale", "text2"},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.from + std::string(" - ") + c.to);
    messages.clear();
    const auto before = lastReportDocument();
    w->setText("text1", c.from);
    w->setText("text2", c.to);
    click(*w, "command1");
    EXPECT_EQ(messages.prompts(), QStringList{c.message});
    EXPECT_EQ(focusedControl(*w), c.focus);
    EXPECT_EQ(lastReportDocument(), before);
  }

  // Equal dates print that day; without the preview the pages go to the printer.
  messages.clear();
  w->setText("text1", "20/03/2016");
  w->setText("text2", "20/03/2016");
  click(*w, "command1");
  EXPECT_TRUE(messages.prompts().isEmpty());
  EXPECT_TRUE(lastDocumentText().contains(mastroRowText("Ricavi & proventi", Currency::fromDouble(-30))));
  EXPECT_TRUE(QFileInfo::exists(printerFile));
  EXPECT_FALSE(isClosed(w));
}

TEST_F(LedgerReportsTest, TheAccountCardPrintsTheAccountsLinesInDateOrder) {
  LinesPerPage = 9;
  cardLines();
  printReportLines(composeAccountCard({{"00052", "01/01/2016", "31/03/2016"}, "Vendite merci"}).value(), true);
  EXPECT_EQ(lastDocumentText(), expectedReport("account_card.txt"));
}

// Lines of 0.3, -0.1 and -0.2 (a sale, a receipt outside VAT, a purchase), 0.1 + 0.2 - 0.3 with
// two amounts on one line, and 1.722 - 1.667, whose doubles fall short of the half cent: each
// amount and the total are the sums of what the stored amounts stand for.
TEST_F(LedgerReportsTest, TheCardsAmountsAndTotalAreExactSums) {
  smallChart();
  sale(" 1", "10/03/2016", "00001", "00060", "00052", 0.3);
  receipt(" 1", "20160311", "00052", 0, -0.1);
  purchase(" 1", "12/03/2016", "00001", "A1", "00061", "00052", -0.2);
  sale(" 2", "13/03/2016", "00002", "00060", "00058", 0.1, 0, 0.2);
  sale(" 3", "14/03/2016", "00003", "00060", "00058", -0.3);
  sale(" 4", "15/03/2016", "00004", "00060", "00062", 1.722);
  sale(" 5", "16/03/2016", "00005", "00060", "00062", -1.667);
  const struct {
    const char* account;
    QStringList amounts;
  } cases[] = {
      {"00052", {"0,30", "-0,10", "-0,20", "", "Totale: 0,00"}},
      {"00058", {"0,30", "-0,30", "", "Totale: 0,00"}},
      {"00062", {"1,72", "-1,67", "", "Totale: 0,06"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.account);
    const ReportLines printed = composeAccountCard({{c.account, "01/03/2016", "31/03/2016"}, "Conto"}).value();
    const QStringList lines = printed.pages().last();
    QStringList amounts;
    for (const QString& line : lines.mid(lines.size() - c.amounts.size()))
      amounts << (line.startsWith("Totale") ? line : line.mid(77).trimmed());
    EXPECT_EQ(amounts, c.amounts);
  }
}

// The handles of the three journals in the working context, 0 where one is closed.
std::array<int32_t, 3> journalHandles() {
  const WorkingContext& context = workingContext();
  return {context.handleOf<PurchaseJournalRecord>(), context.handleOf<SalesJournalRecord>(),
          context.handleOf<ReceiptsJournalRecord>()};
}

// A report over the three journals reads a journal a window has open through that window's
// handle and leaves it open there, giving the same result as over journals it opens and closes
// for itself.
TEST_F(LedgerReportsTest, AJournalAWindowHasOpenStaysOpenOnItsHandle) {
  cardLines();
  const struct {
    const char* what;
    std::function<QString()> run;
  } reports[] = {
      {"the account card",
       [] {
         QStringList shown;
         const std::vector<CardLine> lines = gatherCardLines({"00052", "01/01/2016", "31/03/2016"}).value();
         for (const CardLine& line : lines) shown << cardLineText(line);
         return shown.join(u'\n');
       }},
      {"the ledger summary",
       [] {
         QStringList shown;
         const std::vector<MastroRow> rows = SumByMastro().value();
         for (const MastroRow& row : rows) shown << row.MastroKey + u' ' + formatAmount(row.MastroTotal);
         return shown.join(u'\n');
       }},
      {"the account's total", [] { return accountVatTotal(QStringLiteral("00052")).value().toString(); }},
  };
  for (const auto& report : reports) {
    SCOPED_TRACE(report.what);
    const QString alone = report.run();
    EXPECT_FALSE(alone.isEmpty());
    EXPECT_EQ(journalHandles(), (std::array<int32_t, 3>{})) << "a journal it opened was left open";

    ASSERT_EQ(workingContext().open<PurchaseJournalRecord>(), 0);
    ASSERT_EQ(workingContext().open<SalesJournalRecord>(), 0);
    ASSERT_EQ(workingContext().open<ReceiptsJournalRecord>(), 0);
    const std::array<int32_t, 3> windows = journalHandles();
    EXPECT_EQ(report.run(), alone);
    EXPECT_EQ(journalHandles(), windows);
    // The window's handles still reach their files.
    EXPECT_TRUE(workingContext().tableAsOpen<PurchaseJournalRecord>().find(" 1").ok());
    EXPECT_TRUE(workingContext().tableAsOpen<SalesJournalRecord>().find(" 1").ok());
    EXPECT_TRUE(workingContext().tableAsOpen<ReceiptsJournalRecord>().find(" 1").ok());
    workingContext().close<PurchaseJournalRecord>();
    workingContext().close<SalesJournalRecord>();
    workingContext().close<ReceiptsJournalRecord>();
  }
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(LedgerReportsTest, TheCardWindowAcceptsOnlyAnAccountAndChecksItsDates) {
  smallChart();
  sale(" 1", "15/03/2016", "00007", "00060", "00052", 100, 22);
  QPointer<Form> w = openWindow("STASCHE", [] { return new STASCHE; }, OpenMode::Child);
  activateWindow(w);
  EXPECT_EQ(w->text("text2"), "01/01/2016");
  EXPECT_EQ(w->text("text3"), "15/05/2016");

  // An empty account does nothing; a customer, a supplier or a group is refused with a beep and
  // the reason.
  const auto before = lastReportDocument();
  click(*w, "command1");
  EXPECT_EQ(lastReportDocument(), before);
  for (const char* name : {"Bianchi Srl", "Verdi Spa", "Acquisti", "Nessuno"}) {
    SCOPED_TRACE(name);
    const int beeps = messages.beeps();
    w->setText("text1", name);
    click(*w, "command1");
    EXPECT_GT(messages.beeps(), beeps);
    EXPECT_EQ(focusedControl(*w), "text1");
    EXPECT_EQ(lastReportDocument(), before);
  }
  const QString refused = QString::fromUtf8("\"%1\" non è un conto del piano dei conti");
  EXPECT_EQ(messages.prompts(),
            (QStringList{refused.arg("Bianchi Srl"), refused.arg("Verdi Spa"), refused.arg("Acquisti"), refused.arg("Nessuno")}));
  messages.clear();

  w->setText("text1", "Vendite merci");
  w->setText("text2", "__/__/____");
  w->setText("text3", "31/12/2016");
  click(*w, "command1");
  EXPECT_EQ(messages.prompts(), QStringList{"Inserire la data iniziale"});
  EXPECT_EQ(focusedControl(*w), "text2");

  messages.clear();
  w->setText("text2", "01/01/2016");
  click(*w, "Check1");
  click(*w, "command1");
  EXPECT_TRUE(messages.prompts().isEmpty());
  EXPECT_EQ(previews, 1);
  EXPECT_TRUE(lastDocumentText().contains("SCHEDA CONTABILE: Vendite merci"));
  EXPECT_TRUE(lastDocumentText().contains("Bianchi Srl"));
  EXPECT_EQ(focusedControl(*w), "text1");
}

TEST_F(LedgerReportsTest, CreaPdfFromThePreviewKeepsTheSummary) {
  LinesPerPage = 10;
  sevenRevenueGroups();
  QPointer<Form> summary = openWindow("riep2", [] { return new riep2; }, OpenMode::Child);
  activateWindow(summary);
  summary->setText("text1", "01/02/2016");
  summary->setText("text2", "29/02/2016");
  summary->setText("Text3", "non è una data");  // the field keeps ten characters of it
  click(*summary, "Check1");
  expectPdfOfPreview(expectedReport("summary_pages.txt").replace("non è una data", "non è una "),
                     [&] { click(*summary, "command1"); });
}

TEST_F(LedgerReportsTest, CreaPdfFromThePreviewKeepsTheAccountCard) {
  LinesPerPage = 9;
  cardLines();
  QPointer<Form> card = openWindow("STASCHE", [] { return new STASCHE; }, OpenMode::Child);
  activateWindow(card);
  card->setText("text1", "Vendite merci");
  card->setText("text2", "01/01/2016");
  card->setText("text3", "31/03/2016");
  click(*card, "Check1");
  expectPdfOfPreview(expectedReport("account_card.txt"), [&] { click(*card, "command1"); });
}

} // namespace
} // namespace zenfo::test
