// Where the pages go: the printer (here a PDF file standing for it), the PDF file of the
// no-printer case, and what the PDF holds.
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "common/globals.h"
#include "common/ui/report/report_output.h"
#include "common/ui/report/report_printer.h"
#include "common/ui/report/report_renderer.h"

#include <QProcess>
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
  const QString text = pdfText(printerFile);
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
  EXPECT_TRUE(pdfText(path).contains(QStringLiteral("Rossi Mario")));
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

  const QString text = pdfText(printerFile);
  // pdftotext separates pages with form feeds.
  const QStringList pages = text.split(QChar('\f'), Qt::SkipEmptyParts);
  ASSERT_GE(pages.size(), 3);
  for (int page = 1; page <= 3; ++page)
    EXPECT_TRUE(pages[page - 1].contains(QStringLiteral("Pagina numero %1").arg(page))) << page;
  EXPECT_TRUE(pages[0].contains(QStringLiteral("TOTALE")));
  EXPECT_TRUE(pages[0].contains(amount));
  // ...and on the paper: condensed to end at the right margin (A4 is 595 points wide).
  const double right = pdfWordRightEdge(printerFile, amount);
  EXPECT_GT(right, 500.0);
  EXPECT_LE(right, 595.0 - 10 / 25.4 * 72 + 1);
}

TEST_F(ReportPrinterTest, RichTextAndPlacedTextsLandInThePdf) {
  PrintRichText(QStringLiteral("<p>Nota <b>importante</b> sul cliente</p><p>Seconda riga</p>"),
                {QStringLiteral("Data: 05/03/2024")});
  QString text = pdfText(printerFile);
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
  text = pdfText(printerFile);
  EXPECT_TRUE(text.contains(QStringLiteral("RSSMRA80A01H501U")));
  EXPECT_TRUE(text.contains(QStringLiteral("0 1 2 3")));
}

// A sheet of labels: cells placed in twips on a paper of its own height, outlined when asked, their
// text never running out of them, drawn the same on a picture and in the PDF.
TEST_F(ReportPrinterTest, CellsOnAPaperOfTheirOwn) {
  ReportPrinter printer;
  printer.StartReport(false, ReportSetup::modelPage());
  printer.setPaper({PaperKind::CustomHeight, 5760});  // four inches
  ReportCell cell;
  cell.rectTwips = QRectF(567, 567, 1134, 567);  // 10 mm from the corner, 20 x 10 mm
  cell.text = QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW\rSeconda\rTerza\rQuarta\rQuinta");
  cell.font = {QStringLiteral("Courier New"), 12, true};
  cell.framed = true;
  printer.placeCell(cell);
  cell.rectTwips.translate(0, 1134);
  cell.text = QStringLiteral("Etichetta");
  cell.framed = false;
  printer.placeCell(cell);
  const auto document = printer.finishDocument();
  EXPECT_NEAR(document->paperSizeMm().height(), 101.6, 1e-9);

  const double dpi = 254;  // 10 dots to the millimetre
  const QImage page = renderReportPage(*document, 0, dpi);
  EXPECT_EQ(page.height(), 1016);
  const auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
  EXPECT_TRUE(dark(100, 150));  // the outline's left edge
  EXPECT_TRUE(dark(200, 100));  // its top edge
  bool outside = false;
  for (int y = 60; y < 260; ++y)
    for (int x = 303; x < 400; ++x) outside = outside || dark(x, y);
  EXPECT_FALSE(outside) << "text ran out of its cell";
  EXPECT_FALSE(dark(100, 350));  // the second cell has no outline

  QString error;
  ASSERT_TRUE(writeReportPdf(*document, printerFile, error)) << error.toStdString();
  EXPECT_TRUE(pdfText(printerFile).contains(QStringLiteral("Etichetta")));
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {printerFile});
  ASSERT_TRUE(info.waitForFinished(60000));
  EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("x 288 pts")));
}

} // namespace
} // namespace zenfo::test
