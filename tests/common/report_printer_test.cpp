// The page model a report composes: page breaks by the line counter and by the paper, lines
// kept whole, placed texts and pictures, rich text over several pages.
#include <QTextDocument>

#include "common/globals.h"
#include "common/report/report_settings.h"
#include "common/report/measure.h"
#include "common/report/report_pager.h"
#include "common/ui/report/report_printer.h"
#include "common/ui/report/rich_text_layout.h"
#include "support/report_test.h"

namespace zenfo::test {
namespace {


// Composes small reports through ReportPrinter and checks the finished page model, positions in
// millimetres included, rather than rendered output. Most tests take the same path: StartReport,
// then lines, texts or pictures, then EndReport, and only then document(). Print settings come
// from globals, so a test that changes them does so before it starts the report. Page breaks are
// exercised by ReportPager's line count, by the paper running out and by explicit newPage calls.
// The rich text test goes through PrintRichText instead and fetches its result with
// lastReportDocument.
const QString kRule(95, QChar(0x00AF));

// The page number is part of the second line, so comparing a page's first five lines with
// heading(p + 1) also proves that numbering starts at 1 and rises by one per page.
QStringList heading(int page) {
  return {kRule, QStringLiteral("Data: 01/02/2024  PIANO DEI CONTI  Pag. ") + QString::number(page),
          QStringLiteral("Ditta di prova"), kRule, QStringLiteral("Descrizione")};
}

// A report that counts its lines: the heading (5 lines), `records` body lines each followed by
// the page check, the closing rule.
std::shared_ptr<const ReportDocument> countedReport(int linesPerPage, int records) {
  ReportPrinter printer;
  printer.StartReport(false);
  ReportPager pager(printer, heading, kRule, linesPerPage);
  pager.begin();
  for (int i = 1; i <= records; ++i) pager.printLine(QStringLiteral("conto %1").arg(i));
  // Finishing the pager comes before EndReport, so that the closing rule still goes into the open
  // report.
  pager.finish();
  printer.EndReport();
  // The document is shared, so it outlives the local printer that composed it.
  return printer.document();
}

// Counts the records on a page by their prefix. The match is case-sensitive and no heading line
// starts with "conto", so a record text with another prefix would be missed here.
int bodyLines(const QStringList& page) {
  return int(std::count_if(page.begin(), page.end(),
                           [](const QString& l) { return l.startsWith(QLatin1String("conto")); }));
}

TEST_F(ReportPrinterTest, LineCounterBreaksPagesByLinesPerPage) {
  struct Case {
    int linesPerPage;
    int records;
    std::vector<int> recordsPerPage;
  };
  // The expected counts put the break after the record that takes heading plus records past
  // linesPerPage. With 65, 5 + 60 = 65 stays on the page and 5 + 61 = 66 breaks, so 130 records
  // split into 61, 61 and 8.
  const Case cases[] = {
      {65, 0, {0}},           // an empty report: heading and closing rule
      {65, 60, {60}},
      {65, 61, {61, 0}},      // the last record fills the page: a page of heading and rule follows
      {65, 130, {61, 61, 8}},
      {5, 3, {1, 1, 1, 0}},   // a heading as long as the page: one record per page
      {2, 2, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "LinesPerPage " << c.linesPerPage << ", " << c.records);
    const auto document = countedReport(c.linesPerPage, c.records);
    const auto pages = document->pageLineTexts();
    // Stops the test on a wrong page count, since the loop below indexes recordsPerPage by page.
    ASSERT_EQ(pages.size(), int(c.recordsPerPage.size()));
    for (int p = 0; p < pages.size(); ++p) {
      EXPECT_EQ(bodyLines(pages[p]), c.recordsPerPage[p]) << "page " << p + 1;
      // Every page: the heading with its own page number first, the closing rule last.
      EXPECT_EQ(pages[p].mid(0, 5), heading(p + 1));
      EXPECT_EQ(pages[p].last(), kRule);
      // The closing rule comes on top of the count: a full page at 65 holds 5 + 61 + 1 = 67 lines.
      EXPECT_EQ(pages[p].size(), 5 + c.recordsPerPage[p] + 1);
    }
  }
}

TEST_F(ReportPrinterTest, FullPageContinuesOnNewPageByItself) {
  ReportPrinter printer;
  printer.StartReport(false);
  // No pager here, so nothing counts lines and only the height of the paper can end a page.
  for (int i = 0; i < 200; ++i) printer.PrintReportLine(QStringLiteral("riga %1").arg(i));
  printer.EndReport();
  const auto& document = *printer.document();
  ASSERT_GT(document.pageCount(), 2);

  // Measured with the same globals the report was composed with, so the expected fit follows
  // whatever font is set.
  const double lineHeight = measureFont({PrintFontName, PrintFontSize, false}).lineHeight;
  int n = 0;
  for (const auto& page : document.pages) {
    for (const auto& line : page.lines) {
      // n runs on across pages, so a line lost, repeated or out of order at a break shows up as a
      // wrong number.
      EXPECT_EQ(line.text, QStringLiteral("riga %1").arg(n++));
      EXPECT_GE(line.yMm, 10.0 - 1e-9);
      // The whole line must end above the 10 mm bottom margin of a 297 mm sheet, not merely start
      // above it.
      EXPECT_LE(line.yMm + lineHeight, 297.0 - 10.0 + 1e-6);
    }
  }
  EXPECT_EQ(n, 200);
  // Pages are filled, not broken early: all but the last hold as many lines as fit.
  const int fit = int((297.0 - 20.0) / lineHeight + 1e-9);
  for (int p = 0; p + 1 < document.pageCount(); ++p) EXPECT_EQ(document.pages[p].lines.size(), fit);
}

TEST_F(ReportPrinterTest, EmptyTextIsAnEmptyLineAndTrailingNewPageLeavesNoBlankSheet) {
  ReportPrinter printer;
  printer.StartReport(false);
  printer.PrintReportLine(QStringLiteral("prima"));
  printer.PrintReportLine(QString());
  printer.PrintReportLine(QStringLiteral("terza"));
  printer.newPage();
  // The second call in a row leaves page two with nothing on it, and that page must survive.
  printer.newPage();
  printer.PrintReportLine(QStringLiteral("pagina tre"));
  // Nothing is printed after this break, so the page it would open must not appear in the
  // document.
  printer.newPage();
  printer.EndReport();
  const auto& document = *printer.document();
  ASSERT_EQ(document.pageCount(), 3);  // the blank page in the middle was asked for
  const auto& lines = document.pages[0].lines;
  ASSERT_EQ(lines.size(), 3);
  // Rules out all lines sharing one position, which would satisfy the equal-spacing check below
  // with zeros.
  EXPECT_GT(lines[2].yMm - lines[1].yMm, 0.0);
  EXPECT_DOUBLE_EQ(lines[2].yMm - lines[1].yMm, lines[1].yMm - lines[0].yMm);
  EXPECT_TRUE(document.pages[1].isEmpty());
  EXPECT_EQ(document.pages[2].lineTexts(), QStringList{QStringLiteral("pagina tre")});
}

TEST_F(ReportPrinterTest, LineWiderThanThePageIsKeptWholeAndCondensedToFit) {
  const QString amount = QStringLiteral("1.234.567.890,12");
  // The amount sits at the far end of 167 characters, where cutting or wrapping the line would
  // lose it first.
  const QString wide = QString(150, QLatin1Char('x')) + QStringLiteral(" ") + amount;
  ReportPrinter printer;
  printer.StartReport(false);
  printer.PrintReportLine(QStringLiteral("corta"));
  printer.PrintReportLine(wide);
  printer.EndReport();
  const auto& document = *printer.document();
  EXPECT_EQ(document.pages[0].lineTexts().last(), wide);
  const auto& line = document.pages[0].lines.last();
  const double scale = document.lineScaleX();
  ASSERT_LT(scale, 1.0);
  EXPECT_NEAR(line.widthMm * scale, 210.0 - 10.0 - 10.0, 1e-6);

  // Landscape gives the same line more room.
  PrintOrientation = 1;
  // A new printer is needed because the orientation has to be set before the report starts.
  ReportPrinter landscape;
  landscape.StartReport(false);
  landscape.PrintReportLine(wide);
  landscape.EndReport();
  EXPECT_EQ(landscape.document()->paperSizeMm(), QSizeF(297, 210));
  EXPECT_GT(landscape.document()->lineScaleX(), scale);
}

TEST_F(ReportPrinterTest, SettingsComeFromThePrintGlobals) {
  PrintFontName = QStringLiteral("Liberation Mono");
  PrintFontSize = 12;
  TopMargin = QStringLiteral("25mm");
  LeftMargin = QStringLiteral("15mm");
  PrintOrientation = 1;
  ReportPrinter printer;
  printer.StartReport(false);
  printer.PrintReportLine(QStringLiteral("riga"));
  printer.setBold(true);
  printer.PrintReportLine(QStringLiteral("grassetto"));
  printer.EndReport();
  const auto& document = *printer.document();
  EXPECT_EQ(document.orientation, PageOrientation::Landscape);
  EXPECT_DOUBLE_EQ(document.marginsMm.top(), 25.0);
  EXPECT_DOUBLE_EQ(document.marginsMm.left(), 15.0);
  const auto& first = document.pages[0].lines[0];
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(first.font, (PrintFontSpec{QStringLiteral("Liberation Mono"), 12, false}));
  EXPECT_DOUBLE_EQ(first.xMm, 15.0);
  EXPECT_DOUBLE_EQ(first.yMm, 25.0);
  EXPECT_TRUE(document.pages[0].lines[1].font.bold);
}

TEST_F(ReportPrinterTest, ModelPagePlacesPictureAndTextsInMillimetres) {
  QImage picture(992, 1403, QImage::Format_RGB32);
  picture.fill(Qt::white);
  ReportPrinter printer;
  printer.StartReport(false, ReportSetup::modelPage());
  printer.DrawPageImage(picture);
  printer.PrintTextAt(QStringLiteral("113mm"), QStringLiteral("08mm"), QStringLiteral("A  B  C"));
  printer.newPage();
  printer.DrawPageImage(picture);
  printer.PrintTextAt(QStringLiteral("40mm"), QStringLiteral("10mm"), QStringLiteral("2014"));
  // A break after the last page adds no third page, as pageCount below confirms.
  printer.newPage();
  printer.EndReport();
  const auto& document = *printer.document();
  ASSERT_EQ(document.pageCount(), 2);
  EXPECT_EQ(document.marginsMm, QMarginsF(0, 0, 0, 0));

  const QRectF r = document.pages[0].pictures.at(0).rectMm;
  EXPECT_NEAR(r.left(), kMmPerTwip, 1e-9);
  // 992 × 15 = 14880 twips, 77% of that is 11457.6, and at 1440 twips to 25.4 mm this makes 202.1
  // mm. The height follows the same way from 1403 pixels.
  EXPECT_NEAR(r.width(), 202.1, 0.05);   // 992 px at 15 twips, 77%
  EXPECT_NEAR(r.height(), 285.8, 0.05);  // 1403 px

  const auto& text = document.pages[0].texts.at(0);
  EXPECT_EQ(text.text, QStringLiteral("A  B  C"));  // blanks kept
  EXPECT_DOUBLE_EQ(text.xMm, 113.0);
  EXPECT_DOUBLE_EQ(text.yMm, 8.0);
  // The font comes from the model page setup, not from the print globals.
  EXPECT_EQ(text.font, (PrintFontSpec{QStringLiteral("COURIER NEW"), 9, false}));
  EXPECT_EQ(document.pages[1].placedTexts(), QStringList{QStringLiteral("2014")});
}

TEST_F(ReportPrinterTest, LengthTexts) {
  struct Case {
    const char* text;
    // No value means the text is not a length, which is distinct from "0mm", a valid length of
    // zero.
    std::optional<double> mm;
  };
  // A comma works as decimal sign, blanks around number and unit are ignored, and a bare number
  // counts as twips, so "1440" is one inch. A percentage is refused here because it needs a size
  // to refer to.
  const Case cases[] = {
      {"10mm", 10.0}, {"08mm", 8.0}, {" 113 mm ", 113.0}, {"1.5cm", 15.0},
      {"2,5mm", 2.5}, {"1440", 25.4}, {"1in", 25.4},     {"0mm", 0.0},
      {"", std::nullopt}, {"mm", std::nullopt}, {"77%", std::nullopt}, {"10km", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto mm = parseLengthMm(QString::fromLatin1(c.text));
    ASSERT_EQ(mm.has_value(), c.mm.has_value());
    if (mm) {
      EXPECT_NEAR(*mm, *c.mm, 1e-9);
    }
  }
  // A percentage is taken of the second argument, while an absolute length ignores it.
  EXPECT_NEAR(pictureSizeMm(QStringLiteral("50%"), 100.0), 50.0, 1e-9);
  EXPECT_NEAR(pictureSizeMm(QStringLiteral("20mm"), 100.0), 20.0, 1e-9);
}

TEST_F(ReportPrinterTest, RichTextFlowsOverAsManyPagesAsItNeeds) {
  QString html;
  QStringList paragraphs;
  for (int i = 1; i <= 150; ++i) {
    // Numbering makes each paragraph unique, and each is short enough to stay on one line, so
    // laid-out lines can be compared with paragraphs one to one.
    paragraphs << QStringLiteral("Paragrafo numero %1 della nota").arg(i);
    html += QStringLiteral("<p>") + paragraphs.last().toHtmlEscaped() + QStringLiteral("</p>");
  }
  PrintRichText(html, {QString(), QStringLiteral("Data: 01/02/2024"), QString()});
  const auto document = lastReportDocument();
  ASSERT_TRUE(document);
  ASSERT_GT(document->pageCount(), 1);

  // The bold day heading first, then the text, in order, with no line lost or repeated.
  const auto& first = document->pages[0];
  EXPECT_EQ(first.lineTexts(), (QStringList{QString(), QStringLiteral("Data: 01/02/2024"), QString()}));
  for (const auto& line : first.lines) EXPECT_TRUE(line.font.bold);
  QStringList all;
  for (const auto& page : document->pages) all << page.richTextLines();
  // richTextLines leaves out the heading, which is held in the page's plain lines.
  EXPECT_EQ(all, paragraphs);

  // The text starts below the heading and never runs into the bottom margin.
  EXPECT_GT(first.richText.at(0).yMm, first.lines.last().yMm);
  // A slice's top and bottom are in layout units, so its height is converted before it is added to
  // the position on the page.
  for (const auto& page : document->pages)
    for (const auto& slice : page.richText)
      EXPECT_LE(slice.yMm + richTextUnitsToMm(slice.bottom - slice.top), 297.0 - 10.0 + 1e-6);

  // Straight to the printer, never through the preview.
  EXPECT_TRUE(modals.seen().isEmpty());  // ANTEP never shown
  EXPECT_TRUE(QFile::exists(printerFile));
}

// Family names match whatever their case, which matters because the model page asks for the font
// in capitals. An unknown family and a null name both count as absent.
TEST_F(ReportPrinterTest, CourierNewCountsAsPresent) {
  EXPECT_TRUE(printFontIsPresent(QStringLiteral("Courier New")));
  EXPECT_TRUE(printFontIsPresent(QStringLiteral("COURIER NEW")));
  EXPECT_TRUE(printFontIsPresent(QStringLiteral("Liberation Mono")));
  EXPECT_FALSE(printFontIsPresent(QStringLiteral("Carattere Inesistente Zx")));
  EXPECT_FALSE(printFontIsPresent(QString()));
}

} // namespace
} // namespace zenfo::test
