// "Stampa" of a certification file: previewed and saved as PDF, or sent to the printer; files
// refused print nothing and leave the next print working.
#include "common/report/ruled_page.h"
#include "common/ui/report/print_dialogs.h"
#include "common/ui/report/report_output.h"
#include "common/ui/report/report_printer.h"
#include "cu/ui/cu_print_run.h"
#include "cu_file_fixture.h"
#include "support/report_test.h"
#include "support/window_driver.h"

#include <QFile>

#include <algorithm>

namespace zenfo::test {
namespace {

// These tests print a certification file through PrintCuFromFile, the one call behind both the
// preview and the printer, and read the result back as a user would find it. Each test writes its
// bytes to a file with put, prints it, then compares the returned outcome, the recorded messages
// and the text of the resulting PDF, page by page. The last report document and the count of print
// jobs outlive a single print, so the refusal test compares them with values taken before it
// starts.
class CuPrintRunTest : public ReportPrinterTest {
 protected:
  // The QFile closes as the method returns, so the bytes are on disk before the caller prints the
  // path. Opening for writing truncates, so a name used twice holds only the latest bytes.
  QString put(const QString& name, const QByteArray& bytes) {
    const QString path = file(name);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return path;
  }
};

TEST_F(CuPrintRunTest, PreviewSavesThePagesAsPdf) {
  const QString path = put(QStringLiteral("RSSMRA85T10A562S.cur"), cuExpectedBytes(QStringLiteral("cu2016_substitution.cur")));
  const QString pdf = file(QStringLiteral("cu.pdf"));
  // The file dialog's answer and the preview's clicks are both set up before the print call,
  // because the preview opens and is dealt with inside that call.
  setPdfFileDialogHandler([&] { return pdf; });
  modals.expect("ANTEP", [&](Form& window) {
    click(window, "Commad5");
    click(window, "command3");
  });
  PrintCuFromFile(CuEditionId::Cu2016, CuModel::Ordinary, path, true);
  EXPECT_EQ(messages.prompts(), QStringList{"La stampa è stata salvata nel file " + pdf});
  // pdfText parts the pages with form feeds. SkipEmptyParts drops the empty piece a closing form
  // feed would leave, which would otherwise count as a sixth page.
  const QStringList pages = pdfText(pdf).split(QChar('\f'), Qt::SkipEmptyParts);
  ASSERT_EQ(pages.size(), 5);
  // Split into words first, so that the count has to stand alone: the 2 inside 12345678903 does
  // not satisfy it.
  EXPECT_TRUE(pages[0].split(u' ').contains(QStringLiteral("2"))) << pages[0].toStdString();  // certifications
  EXPECT_TRUE(pages[0].contains(QStringLiteral("12345678903")));
  for (int p : {1, 3}) EXPECT_TRUE(pages[p].startsWith(QStringLiteral("2015"))) << pages[p].toStdString();
  EXPECT_TRUE(pages[4].contains(QStringLiteral("300,00")));
  // One copy of each picture in the document, whatever the number of pages.
  const auto document = lastReportDocument();
  // Pages 1 and 3 are both personal-data pages. Equal cache keys mean that their images share the
  // same pixel data rather than being two loaded copies.
  EXPECT_EQ(document->pages[1].pictures.at(0).image.cacheKey(), document->pages[3].pictures.at(0).image.cacheKey());
}

TEST_F(CuPrintRunTest, WithoutPreviewThePagesGoToThePrinter) {
  const QString path = put(QStringLiteral("a.cur"), cuExpectedBytes(QStringLiteral("cu2016_substitution.cur")));
  EXPECT_EQ(PrintCuFromFile(CuEditionId::Cu2016, CuModel::Synthetic, path, false), PrintOutcome::Printed);
  const QStringList pages = pdfText(printerFile).split(QChar('\f'), Qt::SkipEmptyParts);
  EXPECT_EQ(pages.size(), 4);  // no cover page on the synthetic model
  EXPECT_TRUE(messages.shown().empty());
}

// The agent's name of 60 characters and e-mail address of 50 on the personal-data page: whole,
// in a smaller size of the print font, within their boxes of 31 characters.
TEST_F(CuPrintRunTest, ALongNameIsDrawnSmallerAndWhole) {
  const CuFileInput in = widestCompanyCuInput();
  const QString path = put(QStringLiteral("a.cur"), composeCuFile(CuEditionId::Cu2016, in).value());
  EXPECT_EQ(PrintCuFromFile(CuEditionId::Cu2016, CuModel::Synthetic, path, false), PrintOutcome::Printed);
  const QStringList pages = pdfText(printerFile).split(QChar('\f'), Qt::SkipEmptyParts);
  ASSERT_EQ(pages.size(), 2);
  for (const QString& whole : {in.cover.name, in.cover.email}) {
    SCOPED_TRACE(whole.toStdString());
    EXPECT_TRUE(pages[0].contains(whole)) << pages[0].toStdString();
    const QList<ReportPlacedText>& texts = lastReportDocument()->pages.at(0).texts;
    const auto placed = std::find_if(texts.begin(), texts.end(), [&](const ReportPlacedText& t) { return t.text == whole; });
    // Stops this test here if the text was split or cut, since the lines below dereference the
    // iterator.
    ASSERT_NE(placed, texts.end());
    EXPECT_LT(placed->font.pointSize, 9);
    EXPECT_LE(textWidthMm(placed->font, whole), 31 * ModelFontCharWidthMm + 0.05);
  }
}

TEST_F(CuPrintRunTest, RefusedFilesPrintNothingAndTheNextPrintWorks) {
  const QByteArray good = cuExpectedBytes(QStringLiteral("cu2016_cancellation.cur"));
  // A baseline, not an assumed empty state: tests run earlier in the same process may already have
  // left a document and a job count.
  const auto before = lastReportDocument();
  const int jobs = printJobsForTests();

  // No path and a path to nothing are both dropped without a message, unlike a file that can be
  // read but is refused.
  EXPECT_EQ(PrintCuFromFile(CuEditionId::Cu2016, CuModel::Ordinary, QString(), false), PrintOutcome::Dropped);
  EXPECT_EQ(PrintCuFromFile(CuEditionId::Cu2016, CuModel::Ordinary, file(QStringLiteral("missing.cur")), false),
            PrintOutcome::Dropped);
  EXPECT_TRUE(messages.shown().empty());

  struct Case {
    const char* what;
    QByteArray bytes;
    ShownMessage shown;
    int beeps;
  };
  const Case cases[] = {
      {"another edition", cuExpectedBytes(QStringLiteral("cu2015_ordinary.cur")),
       {QStringLiteral("Il file non è valido"), 48, QString()}, 0},
      {"no B", good.left(1900) + good.mid(3800), {QStringLiteral("Il file non è valido, manca record B"), 48, QString()}, 0},
      {"line 1 alone", good.left(1900), {QStringLiteral("Il file \"cut.cur\" è incompleto"), 48, QStringLiteral("Errore")}, 1},
      {"A, B and part of a D record", good.left(2 * 1900 + 700),
       {QStringLiteral("Il file \"cut.cur\" è incompleto"), 48, QStringLiteral("Errore")}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Messages and beeps accumulate over the test, so each case starts from none; the file name
    // stays the same because the messages quote it.
    messages.clear();
    const QString path = put(QStringLiteral("cut.cur"), c.bytes);
    EXPECT_EQ(PrintCuFromFile(CuEditionId::Cu2016, CuModel::Ordinary, path, false), PrintOutcome::Dropped);
    EXPECT_EQ(messages.shown(), std::vector<ShownMessage>{c.shown});
    EXPECT_EQ(messages.beeps(), c.beeps);
  }
  EXPECT_EQ(lastReportDocument(), before);  // no document begun
  EXPECT_EQ(printJobsForTests(), jobs);

  const QString path = put(QStringLiteral("good.cur"), good);
  EXPECT_EQ(PrintCuFromFile(CuEditionId::Cu2016, CuModel::Ordinary, path, false), PrintOutcome::Printed);
  // The cancellation file gives a cover and one personal-data page.
  EXPECT_EQ(lastReportDocument()->pageCount(), 2);
}

} // namespace
} // namespace zenfo::test
