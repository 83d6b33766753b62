// The printed chart of accounts: heading, columns, both orders, the page breaks by the line
// counter, the totals from the journals; the preview's lines and its PDF read back. The pages
// are compared with the expected texts in expected/, one line of the file per printed line, a
// form feed between pages.
#include "masterdata/ui/STPC.h"
#include "masterdata/chart_print.h"
#include "common/ui/report/report_printer.h"
#include "common/ui/report/ANTEP.h"
#include "common/ui/report/print_dialogs.h"
#include "masterdata_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>

namespace zenfo::test {
namespace {


// pdftotext places words by their position and may widen runs of blanks, so the PDF is compared
// line by line with blanks collapsed and empty lines dropped.
QStringList collapsed(const QString& text) {
  QStringList lines;
  for (const QString& page : text.split(u'\f')) {
    for (const QString& line : page.split(u'\n')) {
      const QString simple = line.simplified();
      if (!simple.isEmpty()) lines << simple;
    }
    lines << QStringLiteral("<pagina>");
  }
  while (!lines.isEmpty() && lines.last() == QStringLiteral("<pagina>")) lines.removeLast();
  return lines;
}

QString pdfLayoutText(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

class ChartPrintTest : public MasterdataTest {
 protected:
  void SetUp() override {
    MasterdataTest::SetUp();
    putAccount("00051", "Ricavi vendite", "m", "00051", "r");
    putAccount("00052", "Vendite merci", "cc", "00051", "r");
    putAccount("00053", "Vendite servizi", "cc", "00051", "r");
    putAccount("00054", "Spese generali", "m", "00054", "c");
    putAccount("00055", "Telefono", "cc", "00054", "c");
    putAccount("00056", "Cancelleria", "cc", "00054", "c");
    putAccount("00057", "Acquisti", "m", "00057", "c");
    putAccount("00058", "Merci", "cc", "00057", "c");
    putAccount("00060", "Bianchi Srl", "c", "00001", "");
    putAccount("00061", "Verdi Spa", "f", "00002", "");
    salesLine("00060", "00052", 1234.56);
    salesLine("00060", "00053", 100);
    salesLine("00060", "00053", -150);  // a credit note larger than the invoice
    purchaseLine("00061", "00056", 12.34, 1);
    purchaseLine("00061", "00058", 1234567.89);
  }

  QString printed(ChartPrintOrder order) {
    printReportLines(composeChartOfAccounts(order).value(), true);
    return lastDocumentText();
  }

  int previews = 0;
  std::function<void(Form&)> previewAction;
  ScopedHandler<ModalShownHandler> previewRunner{setModalShownHandler, [this](Form& window) {
                                                   if (window.name() != QLatin1String("ANTEP")) return;
                                                   ++previews;
                                                   if (previewAction) previewAction(window);
                                                   if (!window.isClosed()) window.unload();
                                                 }};
};

TEST_F(ChartPrintTest, ByMastroRevenuesFirstEachMastroFollowedByItsConti) {
  EXPECT_EQ(printed(ChartPrintOrder::ByMastro), expectedText("chart_by_mastro.txt"));
  EXPECT_EQ(previews, 1);
}

TEST_F(ChartPrintTest, AlphabeticalMarksTheMastriAndLeavesThePartiesOut) {
  EXPECT_EQ(printed(ChartPrintOrder::Alphabetical), expectedText("chart_alphabetical.txt"));
  // A name of digits alone comes first, as the index holds it: before every letter.
  putAccount("00059", "770", "cc", "00054", "c");
  EXPECT_EQ(printed(ChartPrintOrder::Alphabetical), expectedText("chart_alphabetical_digit_name.txt"));
}

TEST_F(ChartPrintTest, PagesBreakWhenTheCounterPassesLinesPerPage) {
  // Heading 5 lines: page 1 holds the revenue part (its opening blank counted) and the blank of
  // the cost part; "Spese generali" passes 9 and closes the page. Page 2 ends on the last
  // record, so a page of heading and rule follows.
  LinesPerPage = 9;
  EXPECT_EQ(printed(ChartPrintOrder::ByMastro), expectedText("chart_by_mastro_pages.txt"));
  // Down to one record line a page.
  LinesPerPage = 5;
  printReportLines(composeChartOfAccounts(ChartPrintOrder::Alphabetical).value(), true);
  EXPECT_EQ(lastReportDocument()->pageCount(), 9);  // 8 chart records and a last empty page
}

TEST_F(ChartPrintTest, HeadingAndColumnsStandWhereTheyBelong) {
  const QStringList heading = chartHeadingLines("15/05/2016", "ROSSI SRL", 1);
  ASSERT_EQ(heading.size(), 5);
  EXPECT_EQ(heading[0], QString(95, QChar(0x00AF)));
  EXPECT_EQ(heading[1].size(), 95);
  EXPECT_EQ(heading[1].indexOf("PIANO DEI CONTI"), 42);  // column 43
  EXPECT_EQ(heading[1].indexOf("Pag. "), 88);            // column 89
  EXPECT_TRUE(heading[1].endsWith("Pag.  1"));
  EXPECT_EQ(chartHeadingLines("15/05/2016", "ROSSI SRL", 10)[1].size(), 96);  // the rule stays 95
  EXPECT_EQ(heading[4].indexOf("Totale importi registrati"), 36);

  // The amounts end in column 51 alphabetically and in column 52 by mastro; a total too wide for
  // its column widens the line rather than losing digits.
  EXPECT_EQ(alphabeticalContoLine("Telefono", Currency()).size(), 51);
  EXPECT_EQ(byMastroContoLine("Telefono", Currency::fromWhole(-5)).size(), 52);
  EXPECT_TRUE(byMastroContoLine("Telefono", Currency::fromWhole(-5)).endsWith(" -5,00"));
  const QString full = alphabeticalContoLine(QString(30, u'x'), Currency::fromWhole(1000000000000));
  EXPECT_TRUE(full.endsWith("x1.000.000.000.000,00"));
  EXPECT_EQ(full.size(), 51);
  EXPECT_TRUE(alphabeticalContoLine("x", Currency::fromWhole(-100000000000000)).endsWith(" -100.000.000.000.000,00"));
}

TEST_F(ChartPrintTest, TheWindowPrintsThePreviewAndItsPdfHoldsTheSamePages) {
  const QString pdf = folders.dataFile("piano.pdf");
  setPdfFileDialogHandler([pdf] { return pdf; });
  previewAction = [](Form& preview) {
    auto* button = preview.findChild<QPushButton*>(QStringLiteral("Commad5"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "&Crea PDF");
    button->click();
  };
  QPointer<Form> w = openWindow("STPC", [] { return new STPC; }, OpenMode::Child);
  activateWindow(w);
  EXPECT_TRUE(w->isChecked("Option2"));
  EXPECT_FALSE(w->isChecked("Check3"));
  click(*w, "Check3");
  click(*w, "command1");
  ASSERT_EQ(previews, 1);
  const QString expected = expectedText("chart_by_mastro.txt");
  EXPECT_EQ(documentText(*lastReportDocument()), expected);
  ASSERT_TRUE(QFileInfo::exists(pdf));
  EXPECT_EQ(collapsed(pdfLayoutText(pdf)), collapsed(expected));
  EXPECT_FALSE(isClosed(w));  // it stays open to print again

  // Without the preview the pages go straight to the printer.
  click(*w, "Check3");
  click(*w, "Option1");
  click(*w, "command1");
  EXPECT_EQ(previews, 1);
  ASSERT_TRUE(QFileInfo::exists(printerFile));
  EXPECT_EQ(collapsed(pdfLayoutText(printerFile)), collapsed(expectedText("chart_alphabetical.txt")));
}

} // namespace
} // namespace zenfo::test
