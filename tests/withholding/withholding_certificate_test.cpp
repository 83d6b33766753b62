// STARA2: the certificate of one payee and of every payee of a small 2014 year, compared with
// their expected texts; the row and total columns; the window's refusals.
#include "withholding_fixture.h"

#include "common/message.h"
#include "common/ui/report/print_dialogs.h"
#include "common/ui/report/report_document.h"
#include "common/ui/report/report_output.h"
#include "common/ui/report/report_printer.h"
#include "support/report_test.h"
#include "withholding/ui/STARA2.h"
#include "withholding/withholding_certificate.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>

#include <map>

namespace zenfo::test {
namespace {

class WithholdingCertificateTest : public WithholdingPrintTest {
 protected:
  void SetUp() override {
    WithholdingPrintTest::SetUp();
    int key = 0;
    auto put = [&](const char* supplier, const char* date, double subject, double notSubject, double withholding,
                   const char* causale) {
      putRecord("ra", QStringLiteral("%1").arg(++key, 8, 10, QLatin1Char('0')).toStdString(),
                oldRecord(supplier, date, subject, notSubject, withholding, causale).toRecord());
    };
    put("00061", "20140520", 250, 30, 50, "Consulenza fiscale");
    put("00061", "20140110", 1000, 0, 200, "Parcella n. 1");
    put("00063", "20140305", 2000, 100, 400, "Provvigioni");  // the agent
    put("00062", "20131231", 500, 0, 100, "Anno prima");      // Viola: only another year in the file
    put("00061", "20140110", 100, 0, 20, "Parcella n. 2");     // same date, a later key
    put("00060", "20140601", 100, 0, 20, "Cliente");           // a customer never gets one
  }

  Form* openCertificateWindow() { return openWindow("STARA2", [] { return new STARA2; }, OpenMode::Child); }
};

TEST_F(WithholdingCertificateTest, OneSupplierPrintsRowsInDateOrderWithTotalsAndNotes) {
  Form* w = openCertificateWindow();
  EXPECT_TRUE(w->isChecked("Option1"));
  typeText(*w, "text50", "Verdi Spa");
  typeText(*w, "text2(1)", "Nota uno");
  typeText(*w, "text2(3)", "Nota tre");
  const int jobs = printJobsForTests();
  click(*w, "command1");
  EXPECT_EQ(printJobsForTests(), jobs + 1);
  const auto document = lastReportDocument();
  ASSERT_TRUE(document);
  EXPECT_EQ(documentText(*document), expectedFile("certificate_verdi_2014.txt"));
  // Bold exactly on the title and the two column headings, whatever else the page holds.
  QList<int> bold;
  const QList<ReportTextLine>& lines = document->pages.first().lines;
  for (int i = 0; i < lines.size(); ++i)
    if (lines[i].font.bold) bold << i + 1;
  EXPECT_EQ(bold, (QList<int>{12, 24, 25}));
  EXPECT_FALSE(isClosed(w));  // it stays open for further runs
  EXPECT_TRUE(QFileInfo::exists(printerFile));
  EXPECT_TRUE(pdfText(printerFile).contains("CERTIFICAZIONE DEI COMPENSI ASSOGGETTATI A RITENUTA D'ACCONTO"));
}

TEST_F(WithholdingCertificateTest, AllPayeesOneDocumentEachInNameOrderPreviewedInTurn) {
  putPersonalData("00061", "VRDMRA70A01H501Z", "__/__/____", "Roma", "RM", "Milano", "MI", "Via Po 1");
  Form* w = openCertificateWindow();
  QStringList listed;
  auto* list = w->control<QComboBox>("Combo1");
  for (int i = 0; i < list->count(); ++i) listed << list->itemText(i);
  const QString gap(30, u' ');
  EXPECT_EQ(listed, (QStringList{"Agenzia Rossi" + gap + "00063", "Verdi Spa" + gap + "00061",
                                 "Viola Snc" + gap + "00062"}));
  click(*w, "Option2");
  EXPECT_FALSE(w->control("text50")->isEnabled());
  EXPECT_FALSE(w->control("Label4")->isEnabled());
  click(*w, "Check1");
  click(*w, "Check2");
  const QString pdf = folders.dataFile("agenzia.pdf");
  setPdfFileDialogHandler([pdf] { return pdf; });
  QStringList previewed;
  modals.expect("ANTEP", [&](Form& preview) {
    previewed << documentText(*lastReportDocument());
    auto* createPdf = preview.findChild<QPushButton*>(QStringLiteral("Commad5"));
    ASSERT_NE(createPdf, nullptr);
    createPdf->click();
    click(preview, "command3");
  });
  modals.expect("ANTEP", [&](Form& preview) {
    previewed << documentText(*lastReportDocument());
    click(preview, "command3");
  });
  const int jobs = printJobsForTests();
  click(*w, "command1");
  EXPECT_TRUE(modals.allUsed());
  EXPECT_EQ(printJobsForTests(), jobs);
  // Viola Snc has payments only in another year: no certificate, no trace.
  EXPECT_EQ(previewed, (QStringList{expectedFile("certificate_agent_2014.txt"),
                                    expectedFile("certificate_verdi_heading_2014.txt")}));
  ASSERT_TRUE(QFileInfo::exists(pdf));
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains("Agenzia Rossi"));
  EXPECT_TRUE(text.contains("05/03/2014 Provvigioni 2.000,00 20,00 400,00 100,00 1.700,00"));
}

TEST_F(WithholdingCertificateTest, NothingIsPrintedForAnEmptyFieldANameOfAnotherKindOrAPayeeWithoutPayments) {
  struct Case {
    const char* name;
    bool beeps;
  };
  const Case cases[] = {
      {"", false},            // nothing at all
      {"Viola Snc", false},   // a supplier without payments this year
      {"Bianchi Srl", true},  // a customer
      {"Spese varie", true},  // an account
      {"Nessuno", true},      // not in the chart
  };
  Form* w = openCertificateWindow();
  QStringList refusals;  // each refused name says why, once
  for (const Case& c : cases) {
    // Typed without leaving the field, so only "OK" sees the name.
    w->setText("text50", QString::fromUtf8(c.name));
    const int beeps = messages.beeps();
    const int jobs = printJobsForTests();
    click(*w, "command1");
    EXPECT_EQ(printJobsForTests(), jobs) << c.name;
    EXPECT_EQ(messages.beeps() - beeps, c.beeps ? 1 : 0) << c.name;
    if (c.beeps) {
      EXPECT_EQ(w->focusedControl(), "text50") << c.name;
    }
    if (c.beeps) refusals << QString::fromUtf8("\"%1\" non è un fornitore o un agente del piano dei conti").arg(QString::fromUtf8(c.name));
  }
  EXPECT_EQ(messages.prompts(), refusals);
}

// The rows of one year, first, in the middle or last of the years the file holds: its own
// payments and no other year's, a year before and one after standing beside it on the index.
TEST_F(WithholdingCertificateTest, TheRowsOfAYearAreItsOwnPaymentsWhicheverYearsStandBeside) {
  putRecord("ra", "00000007", oldRecord("00062", "20150102", 300, 0, 60, "Anno dopo").toRecord());
  const struct {
    const char* year;
    std::map<QString, QStringList> dates;
  } cases[] = {
      {"2013", {{"00062", {"31/12/2013"}}}},
      {"2014",
       {{"00060", {"01/06/2014"}}, {"00061", {"10/01/2014", "10/01/2014", "20/05/2014"}}, {"00063", {"05/03/2014"}}}},
      {"2015", {{"00062", {"02/01/2015"}}}},
      {"2016", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    const auto rows = collectCertificateRows(c.year);
    ASSERT_TRUE(rows);
    std::map<QString, QStringList> dates;
    for (const auto& [supplier, list] : *rows)
      for (const CertificateRow& row : list) dates[supplier] << row.date;
    EXPECT_EQ(dates, c.dates);
  }
}

TEST_F(WithholdingCertificateTest, RowsKeepTheirColumnsAndWideAmountsWidenTheLine) {
  CertificateRow row{"10/01/2014", "Breve", Currency::fromWhole(1000), Currency::fromWhole(20),
                     Currency::fromWhole(200), Currency(), Currency::fromWhole(800)};
  EXPECT_EQ(certificateRowLine(row).size(), 98);
  EXPECT_EQ(certificateRowLine(row).mid(11, 31), QStringLiteral("Breve") + QString(26, u' '));
  // From a million up the withholding needs twelve characters: the line grows, nothing is lost.
  row.withheld = Currency::fromWhole(1234567);
  const QString wide = certificateRowLine(row);
  EXPECT_EQ(wide.size(), 99);
  EXPECT_TRUE(wide.contains("1.234.567,00"));
  const CertificateTotals totals{Currency::fromWhole(1000000000), Currency::fromWhole(5), Currency(),
                                 Currency::fromWhole(7)};
  const QString totalLine = certificateTotalsLine(totals);
  EXPECT_TRUE(totalLine.contains("1.000.000.000,00"));
  EXPECT_TRUE(totalLine.endsWith("        7,00"));
}

TEST_F(WithholdingCertificateTest, ALongCertificateRunsOnToTheNextPageWithoutHeadings) {
  std::vector<CertificateRow> rows(120, CertificateRow{"10/01/2014", "Parcella", Currency::fromWhole(10),
                                                       Currency::fromWhole(20), Currency::fromWhole(2), Currency(),
                                                       Currency::fromWhole(8)});
  const ReportLines lines = composeCertificate({}, rows, {}, {});
  // Bold exactly on the title and the two column headings, as composed.
  QList<int> bold;
  bool inBold = false;
  int number = 0;
  for (const ReportStep& step : lines.steps()) {
    if (step.kind == ReportStep::Kind::Bold) inBold = true;
    if (step.kind == ReportStep::Kind::Regular) inBold = false;
    if (step.kind != ReportStep::Kind::Line) continue;
    ++number;
    if (inBold) bold << number;
  }
  EXPECT_EQ(bold, (QList<int>{12, 24, 25}));
  ReportPrinter printer;
  printer.StartReport(false);
  printer.printLines(lines);
  const auto document = printer.finishDocument();
  ASSERT_GE(document->pageCount(), 2);
  EXPECT_TRUE(document->pageLineTexts()[1].first().startsWith("10/01/2014 Parcella"));
  EXPECT_EQ(certificateTotals(rows).withheld, Currency::fromWhole(240));
}

} // namespace
} // namespace zenfo::test
