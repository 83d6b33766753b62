// NUMERAZ: its five refusals in order, the first line of a sheet, and the run of sheets printed
// straight to the printer (here, without one, to the PDF file in "Temp").
#include "vat_fixture.h"

#include "common/globals.h"
#include "common/ui/report/report_output.h"
#include "common/ui/report/report_printer.h"
#include "support/progress_script.h"
#include "support/report_test.h"
#include "vat/numbered_sheets.h"
#include "vat/ui/NUMERAZ.h"

#include <QDir>

namespace zenfo::test {
namespace {

TEST(NumberedSheets, TheFirstLineCarriesTheNumberAtTheColumn) {
  struct Case {
    QString text;
    int column;
    bool withYear;
    int number;
    QString expected;
  };
  const Case cases[] = {
      {"ROSSI SRL", 12, false, 7, "ROSSI SRL   7"},
      {"ROSSI SRL", 9, false, 7, "ROSSI SRL7"},           // a column equal to the text's length
      {"", 5, false, 3, "     3"},                         // no text: blanks and the number
      {"ROSSI SRL  ", 12, false, 7, "ROSSI SRL     7"},    // trailing blanks kept, not counted
      {"Registro IVA", 40, true, 12, "Registro IVA" + QString(28, u' ') + "2017/12"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(numberedFirstLine(c.text, c.column, c.withYear, "2017", c.number), c.expected) << c.text.toStdString();
}

class NumberedSheetsWindowTest : public VatTest {
 protected:
  ~NumberedSheetsWindowTest() override { closeWindows(); }
  static QPointer<Form> open() { return openWindow("NUMERAZ", [] { return new NUMERAZ; }, OpenMode::Child); }
  static void fill(Form& w, const char* first, const char* last, const char* column, const char* line1 = "ROSSI SRL") {
    w.setText("text1", line1);
    w.setText("text10", first);
    w.setText("text11", last);
    w.setText("text20", column);
  }
};

TEST_F(NumberedSheetsWindowTest, TheFiveChecksRefuseInOrderAndPrintNothing) {
  QPointer<Form> w = open();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->text("Check1"), "Stampa: 2016/numero");
  struct Case {
    const char* first;
    const char* last;
    const char* column;
    const char* message;
  };
  const Case cases[] = {
      {"", "", "", "Non è stato inserito il numero iniziale"},
      {"3", "", "", "Non è stato inserito il numero finale"},
      {"3", "2", "", "Il numero finale è minore del numero iniziale"},
      {"3", "5", "", "Non è stato inserito il numero della colonna di stampa della numerazione "},
      {"3", "5", "8", "il numero della colonna di stampa della numerazione è errato. Deve essere maggiore della "
                      "lunghezza della prima riga."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    messages.clear();
    fill(*w, c.first, c.last, c.column);
    const int jobs = printJobsForTests();
    click(*w, "command1");
    EXPECT_EQ(messages.beeps(), 1);
    EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{c.message, 48, ""}}));
    EXPECT_EQ(printJobsForTests(), jobs);
    // The refusal sends the focus nowhere: it stays on the button clicked.
    EXPECT_EQ(focusedControl(*w), QStringLiteral("command1"));
  }
}

TEST_F(NumberedSheetsWindowTest, ARunPrintsOnePagePerSheetStraightToThePrinter) {
  setPrinterOutputFileForTests(QString());
  setNoPrinterForTests(true);
  QPointer<Form> w = open();
  fill(*w, "7", "9", "12");
  w->setText("Text2", "Via Roma 1");
  w->setText("text21", "2");
  click(*w, "Check1");
  click(*w, "command1");
  EXPECT_TRUE(modals.seen().isEmpty());  // never the preview
  ASSERT_TRUE(lastReportDocument());
  const QList<QStringList> pages = lastReportDocument()->pageLineTexts();
  ASSERT_EQ(pages.size(), 3);
  EXPECT_EQ(pages[0], (QStringList{"", "", "ROSSI SRL   2016/7", "Via Roma 1", "", ""}));
  EXPECT_EQ(pages[2][2], "ROSSI SRL   2016/9");
  const QStringList pdfs = QDir(DataPath + "Temp").entryList({"*.pdf"});
  ASSERT_EQ(pdfs.size(), 1);
  EXPECT_EQ(pdfText(DataPath + "Temp/" + pdfs[0]).split(QChar('\f'), Qt::SkipEmptyParts).size(), 3);

  // First and last the same: one sheet.
  fill(*w, "4", "4", "12");
  click(*w, "command1");
  EXPECT_EQ(lastReportDocument()->pageCount(), 1);
  setNoPrinterForTests(false);
}

// "&Annulla" in the progress window of a long run: not one sheet goes out, not even those
// already made up.
TEST_F(NumberedSheetsWindowTest, AnnullaInTheProgressWindowSendsNothing) {
  setPrinterOutputFileForTests(QString());
  setNoPrinterForTests(true);
  QPointer<Form> w = open();
  fill(*w, "1", "500", "12");
  const int jobs = printJobsForTests();
  {
    ProgressScript progress(5);
    click(*w, "command1");
    EXPECT_EQ(progress.dialogs(), 1);
    EXPECT_EQ(progress.looks(), 5);
  }
  EXPECT_EQ(printJobsForTests(), jobs);
  EXPECT_TRUE(QDir(DataPath + "Temp").entryList({"*.pdf"}).isEmpty());
  EXPECT_TRUE(modals.seen().isEmpty());
  EXPECT_TRUE(messages.shown().empty());
  setNoPrinterForTests(false);
}

} // namespace
} // namespace zenfo::test
