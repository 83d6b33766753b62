// STARA: the summary of a small 2014 year, compared with its expected text.
#include "withholding_fixture.h"

#include "common/file_set.h"
#include "common/ui/report/report_output.h"
#include "common/ui/report/print_dialogs.h"
#include "common/ui/report/report_printer.h"
#include "support/report_test.h"
#include "withholding/ui/STARA.h"
#include "withholding/withholding_summary.h"
#include "support/data_seeding.h"
#include "isam/isam.h"
#include "common/working_context.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace zenfo::test {
namespace {

class WithholdingSummaryTest : public WithholdingPrintTest {
 protected:
  void SetUp() override {
    WithholdingPrintTest::SetUp();
    setCurrentDateForTests(QDate(2014, 12, 31));
    putAccount("00064", "Bruni Luca", "f");
    putAccount("00065", "Neri Sas", "f");
    putAccount("00066", "Zeta Consulting", "f");
    int key = 0;
    auto put = [&](const char* supplier, const char* date, double subject, double notSubject, double withholding) {
      putRecord("ra", QStringLiteral("%1").arg(++key, 8, 10, QLatin1Char('0')).toStdString(),
                oldRecord(supplier, date, subject, notSubject, withholding).toRecord());
    };
    put("00061", "20140110", 1000, 0, 200);
    put("00061", "20131231", 500, 0, 100);     // another year in the file
    put("00063", "20140305", 2000, 100, 400);  // the agent
    put("00064", "20140401", 300, 0, 60);
    put("00062", "20140402", 100, 50, 20);
    put("00061", "20140520", 250, 30, 50);
    put("00065", "20140601", 0, 700, 0);       // nothing withheld: neither listed nor totalled
    put("00060", "20140601", 100, 0, 20);      // a customer is never listed
    put("00066", "20140701", 1500000000, 0, 300000000);
  }
};

TEST_F(WithholdingSummaryTest, TheSummaryPrintsThreeBlocksAPageAndTheGrandTotals) {
  // A birth date never typed prints as nothing.
  putPersonalData("00064", "BRNLCU80B02F205X", "__/__/____", "Milano", "MI", "Torino", "TO", "Corso Francia 2");
  Form* window = openWindow("STARA", [] { return new STARA; }, OpenMode::Child);
  QStringList listed;
  auto* list = window->control<QComboBox>("Combo1");
  for (int i = 0; i < list->count(); ++i) listed << list->itemText(i);
  const QString gap(30, u' ');
  EXPECT_EQ(listed, (QStringList{"Agenzia Rossi" + gap + "00063", "Bruni Luca" + gap + "00064",
                                 "Verdi Spa" + gap + "00061", "Viola Snc" + gap + "00062",
                                 "Zeta Consulting" + gap + "00066"}));
  QPointer<Form> open(window);
  click(*window, "command1");
  EXPECT_TRUE(isClosed(open));  // straight to the printer: the window closes at once
  ASSERT_TRUE(lastReportDocument());
  EXPECT_EQ(documentText(*lastReportDocument()), expectedFile("summary_2014.txt"));
}

TEST_F(WithholdingSummaryTest, ThePreviewsPdfHoldsTheSummaryAndTheWindowClosesAfterIt) {
  const QString pdf = folders.dataFile("riepilogo.pdf");
  setPdfFileDialogHandler([pdf] { return pdf; });
  modals.expect("ANTEP", [](Form& preview) {
    auto* createPdf = preview.findChild<QPushButton*>(QStringLiteral("Commad5"));
    ASSERT_NE(createPdf, nullptr);
    createPdf->click();
    click(preview, "command3");
  });
  Form* window = openWindow("STARA", [] { return new STARA; }, OpenMode::Child);
  QPointer<Form> open(window);
  click(*window, "Check1");
  const int jobs = printJobsForTests();
  click(*window, "command1");
  EXPECT_TRUE(modals.allUsed());
  EXPECT_EQ(printJobsForTests(), jobs);
  EXPECT_TRUE(isClosed(open));
  ASSERT_TRUE(QFileInfo::exists(pdf));
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains("RIEPILOGO RITENUTE D'ACCONTO"));
  EXPECT_TRUE(text.contains("Cognome Nome: Verdi Spa"));
  EXPECT_TRUE(text.contains("Totale Ritenute operate: 300.000.730,00"));
}

// A summary whose file cannot be opened lists nobody and prints nothing, not even a page of zero
// totals, after the message that names the file.
TEST_F(WithholdingSummaryTest, AFileThatCannotBeOpenedPrintsNothing) {
  // Its data file overwritten with what no engine reads: it cannot be opened on its next use.
  EXPECT_EQ(workingContext().closeQuietly<WithholdingRecord>(), 0);
  QFile data(QString::fromStdString(isam::canonicalPath(dataFileName("ra").toStdString()) + ".ISD"));
  ASSERT_TRUE(data.open(QIODevice::WriteOnly | QIODevice::Truncate));
  data.write(QByteArray(8192, 'x'));
  data.close();
  EXPECT_FALSE(SumSupplierWithholdings("2014"));
  processEvents(); // opening the window is the operator's next action
  messages.clear();
  Form* window = openWindow("STARA", [] { return new STARA; }, OpenMode::Child);
  EXPECT_EQ(window->control<QComboBox>("Combo1")->count(), 0);
  EXPECT_FALSE(messages.shown().empty());
  QPointer<Form> open(window);
  const auto printedBefore = lastReportDocument();
  click(*window, "command1");
  EXPECT_TRUE(isClosed(open));
  EXPECT_EQ(lastReportDocument(), printedBefore);
}

TEST_F(WithholdingSummaryTest, APayeeWhoseAccountIsGoneKeepsItsListedName) {
  ASSERT_EQ(chartTable().remove("00064"), 0);
  const QList<QStringList> pages =
      composeWithholdingSummary({{"00064", "Bruni Luca"}, {"00061", "Verdi Spa"}}, "31/12/2014", "ROSSI SRL")
          .value()
          .pages();
  ASSERT_EQ(pages.size(), 2);
  EXPECT_EQ(pages[0][6], "Codice fiscale:       ");
  EXPECT_EQ(pages[0][7], "Cognome Nome:         Bruni Luca");
  EXPECT_EQ(pages[0][23], "Codice fiscale:       VRDMRA70A01H501Z");
}

} // namespace
} // namespace zenfo::test
