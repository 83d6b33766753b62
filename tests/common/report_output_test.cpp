// Where the pages go: the printer (here a PDF file standing for it), the PDF file of the
// no-printer case, and what the PDF holds.
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "common/globals.h"
#include "common/report/report_output.h"
#include "common/report/report_printer.h"
#include "support/report_test.h"

namespace zenfo::test {
namespace {


void printLines(bool preview, const QStringList& lines) {
  ReportPrinter printer;
  printer.StartReport(preview);
  for (const QString& line : lines) printer.PrintReportLine(line);
  printer.EndReport();
}

TEST_F(ReportPrinterTest, WithoutPreviewThePagesGoToThePrinter) {
  const int jobs = printJobsForTests();
  printLines(false, {QStringLiteral("PIANO DEI CONTI"), QStringLiteral(" Cassa    1.234,56")});
  EXPECT_TRUE(modals.seen().isEmpty());  // ANTEP never shown
  EXPECT_EQ(printJobsForTests(), jobs + 1);
  EXPECT_TRUE(messages.shown().empty());
  const QString text = PdfText(printerFile);
  EXPECT_TRUE(text.contains(QStringLiteral("PIANO DEI CONTI")));
  EXPECT_TRUE(text.contains(QStringLiteral("Cassa 1.234,56")));
}

TEST_F(ReportPrinterTest, WithNoPrinterTheDirectPrintIsKeptAsPdfUnderTemp) {
  setPrinterOutputFileForTests({});
  setNoPrinterForTests(true);
  printLines(false, {QStringLiteral("ELENCO CLIENTI"), QStringLiteral("Rossi Mario")});

  const QStringList files = QDir(DataPath + QStringLiteral("Temp")).entryList({QStringLiteral("*.pdf")});
  ASSERT_EQ(files.size(), 1);
  const QString path = DataPath + QStringLiteral("Temp/") + files.first();
  EXPECT_TRUE(PdfText(path).contains(QStringLiteral("Rossi Mario")));
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].style, 64);
  EXPECT_TRUE(messages.shown()[0].prompt.contains(QDir::toNativeSeparators(path)));

  // A second print does not overwrite the first.
  printLines(false, {QStringLiteral("SECONDA")});
  EXPECT_EQ(QDir(DataPath + QStringLiteral("Temp")).entryList({QStringLiteral("*.pdf")}).size(), 2);
}

TEST_F(ReportPrinterTest, NoPrinterAndNoWritableTempIsReportedAsAFailure) {
  setPrinterOutputFileForTests({});
  setNoPrinterForTests(true);
  // A file where the Temp folder should be: the PDF cannot be written.
  QFile blocker(DataPath + QStringLiteral("Temp"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const int jobs = printJobsForTests();
  printLines(false, {QStringLiteral("riga")});
  EXPECT_EQ(printJobsForTests(), jobs);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].style, 16);
}

TEST_F(ReportPrinterTest, PdfHoldsEveryLineOfEveryPageAndWideLinesWhole) {
  const QString amount = QStringLiteral("9.876.543.210,99");
  const QString wide = QStringLiteral("TOTALE") + QString(140, QLatin1Char('.')) + amount;
  ReportPrinter printer;
  printer.StartReport(false);
  printer.PrintReportLine(wide);
  for (int page = 1; page <= 3; ++page) {
    if (page > 1) printer.newPage();
    printer.PrintReportLine(QStringLiteral("Pagina numero %1").arg(page));
  }
  printer.EndReport();

  const QString text = PdfText(printerFile);
  // pdftotext separates pages with form feeds.
  const QStringList pages = text.split(QChar('\f'), Qt::SkipEmptyParts);
  ASSERT_GE(pages.size(), 3);
  for (int page = 1; page <= 3; ++page)
    EXPECT_TRUE(pages[page - 1].contains(QStringLiteral("Pagina numero %1").arg(page))) << page;
  EXPECT_TRUE(pages[0].contains(QStringLiteral("TOTALE")));
  EXPECT_TRUE(pages[0].contains(amount));
  // ...and on the paper: condensed to end at the right margin (A4 is 595 points wide).
  const double right = PdfWordRightEdge(printerFile, amount);
  EXPECT_GT(right, 500.0);
  EXPECT_LE(right, 595.0 - 10 / 25.4 * 72 + 1);
}

TEST_F(ReportPrinterTest, RichTextAndPlacedTextsLandInThePdf) {
  PrintRichText(QStringLiteral("<p>Nota <b>importante</b> sul cliente</p><p>Seconda riga</p>"),
                {QStringLiteral("Data: 05/03/2024")});
  QString text = PdfText(printerFile);
  EXPECT_TRUE(text.contains(QStringLiteral("Data: 05/03/2024")));
  EXPECT_TRUE(text.contains(QStringLiteral("Nota importante sul cliente")));
  EXPECT_TRUE(text.contains(QStringLiteral("Seconda riga")));

  QImage picture(992, 1403, QImage::Format_RGB32);
  picture.fill(Qt::lightGray);
  ReportPrinter printer;
  printer.StartReport(false, ReportSetup::modelPage());
  printer.DrawPageImage(picture);
  printer.PrintTextAt(QStringLiteral("113mm"), QStringLiteral("20mm"), QStringLiteral("RSSMRA80A01H501U"));
  printer.PrintTextAt(QStringLiteral("40mm"), QStringLiteral("130mm"), QStringLiteral("0 1 2 3"));
  printer.EndReport();
  text = PdfText(printerFile);
  EXPECT_TRUE(text.contains(QStringLiteral("RSSMRA80A01H501U")));
  EXPECT_TRUE(text.contains(QStringLiteral("0 1 2 3")));
}

} // namespace
} // namespace zenfo::test
