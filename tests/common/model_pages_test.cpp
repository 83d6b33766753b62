// Model pages composed apart from the printer, printed over pictures painted from ruled-page
// descriptions.
#include "common/report/ruled_page.h"
#include "common/telematic/model_pages.h"
#include "common/ui/report/model_page_printer.h"
#include "common/ui/report/report_printer.h"
#include "common/ui/report/ruled_page_painter.h"
#include "support/expected_text.h"
#include "support/report_test.h"

#include <QColor>

namespace zenfo::test {
namespace {

// The tests below repeat these positions and lengths as plain numbers, so moving a box here means
// changing them too.
RuledPage tinyPage(const QString& id) {
  RuledPage page;
  page.id = id;
  page.title = QStringLiteral("Modello di prova");
  page.subtitle = QStringLiteral("Frontespizio");
  page.frames.append(RuledBox{QRectF(20, 30, 150, 40), QStringLiteral("Dati"), 0});
  // The third argument is the room in characters: the box takes a text of 16 and refuses one of
  // 17.
  page.addValueBox(40, 40, 16, QStringLiteral("Codice fiscale"));
  page.addValueBox(40, 55, 18, QStringLiteral("Importo"));
  page.addValueBox(120, 40, 10, QStringLiteral("Data"), 3);
  return page;
}

// The picture's pixel under a millimetre point of the print frame.
QColor pixelAt(const QImage& image, double xMm, double yMm) {
  // The cast cuts the fraction off, which gives the pixel that contains the point.
  return image.pixelColor(int(xMm / RuledPageMmPerPixel), int(yMm / RuledPageMmPerPixel));
}

TEST(RuledPage, BoxesHoldTheTextsPlacedInThem) {
  const RuledPage page = tinyPage(QStringLiteral("tiny"));
  EXPECT_TRUE(page.holdsText(40, 40, QStringLiteral("RSSMRA85T10A562S")));
  EXPECT_TRUE(page.holdsText(40, 40, QStringLiteral("AB              ")));  // blanks after
  // Blanks in front count as part of the text; they push the amount to the right of its box.
  EXPECT_TRUE(page.holdsText(40, 55, QStringLiteral("           1234,56")));
  EXPECT_FALSE(page.holdsText(40, 40, QStringLiteral("RSSMRA85T10A562SX")));  // one too long
  EXPECT_FALSE(page.holdsText(39, 40, QStringLiteral("RSSMRA85T10A562S")));   // a millimetre left
  EXPECT_FALSE(page.holdsText(40, 47, QStringLiteral("A")));                  // between boxes
}

TEST_F(ReportPrinterTest, RuledPagePaintsBoxesWhereTheirValuesGo) {
  const QImage image = paintRuledPage(tinyPage(QStringLiteral("tiny-paint")));
  // Asserted before the pixel checks, whose positions rest on this size.
  ASSERT_EQ(image.size(), QSize(992, 1403));
  const QColor white(Qt::white);
  EXPECT_NE(pixelAt(image, 45, 42), white);   // inside the fiscal code's box: its ground
  EXPECT_NE(pixelAt(image, 70, 57), white);   // the amount's
  // The frame runs from 20 to 170 across and from 30 to 70 down, so this point shows that a frame
  // leaves its inside white.
  EXPECT_EQ(pixelAt(image, 100, 65), white);  // inside the frame, outside every box
  EXPECT_EQ(pixelAt(image, 5, 200), white);   // outside everything

  // Painted once for its id, then shared.
  const QImage first = ruledPagePicture(tinyPage(QStringLiteral("tiny-shared")));
  const QImage again = ruledPagePicture(tinyPage(QStringLiteral("tiny-shared")));
  // Equal cache keys mean the two images share the same data; a second painting would have a key
  // of its own.
  EXPECT_EQ(first.cacheKey(), again.cacheKey());
}

TEST_F(ReportPrinterTest, ModelPagesPrintTheirPicturesAndTexts) {
  ModelPages pages;
  pages.beginPage(QStringLiteral("tiny-print"));
  pages.placeText(40, 40, QStringLiteral("RSSMRA85T10A562S"), 16);
  pages.placeText(40, 55, QStringLiteral("           1234,56"), 18);
  // The same id again still starts a new page, with its own texts.
  pages.beginPage(QStringLiteral("tiny-print"));
  pages.placeText(120, 40, QStringLiteral("05   03   1970"), 14);
  // Each page opens with its id in brackets, and a form feed stands between pages but not after
  // the last.
  EXPECT_EQ(modelPagesText(pages),
            QStringLiteral("[tiny-print]\n40 40 |RSSMRA85T10A562S|\n40 55 |           1234,56|\n"
                           "\f\n[tiny-print]\n120 40 |05   03   1970|\n"));

  int lookups = 0;
  const RuledPage description = tinyPage(QStringLiteral("tiny-print"));
  ReportPrinter printer;
  printer.StartReport(false, ReportSetup::modelPage());
  // The picture is asked for once per page, even when the id repeats, hence two lookups. Sharing
  // is left to ruledPagePicture, and the equal cache keys below confirm it.
  placeModelPages(printer, pages, [&](const QString& id) {
    ++lookups;
    EXPECT_EQ(id, QStringLiteral("tiny-print"));
    return ruledPagePicture(description);
  });
  printer.EndReport();
  const ReportDocument& document = *printer.document();
  ASSERT_EQ(document.pageCount(), 2);  // no empty page after the last
  EXPECT_EQ(lookups, 2);
  EXPECT_EQ(document.pages[0].pictures.at(0).image.cacheKey(),
            document.pages[1].pictures.at(0).image.cacheKey());
  // The picture is placed at its own scale, not stretched to the paper.
  EXPECT_NEAR(document.pages[0].pictures.at(0).rectMm.width(), 992 * RuledPageMmPerPixel, 1e-6);
  // Index 1 is the second text placed on the page, so the order of placing is kept too.
  const ReportPlacedText& placed = document.pages[0].texts.at(1);
  EXPECT_EQ(placed.text, QStringLiteral("           1234,56"));
  EXPECT_DOUBLE_EQ(placed.xMm, 40);
  EXPECT_DOUBLE_EQ(placed.yMm, 55);
  EXPECT_EQ(placed.font, (PrintFontSpec{QStringLiteral("COURIER NEW"), 9, false}));
  EXPECT_EQ(document.pages[1].placedTexts(), QStringList{QStringLiteral("05   03   1970")});
}

} // namespace
} // namespace zenfo::test
