// The pages of a print of labels: how many, where the last label falls, and the cells' places.
#include "reports/label_sheet.h"

#include <gtest/gtest.h>

namespace zenfo {
namespace {

// Checks where each label of a print falls, without printing anything. A LabelLayout in
// millimetres becomes a grid through labelGrid, and composeLabelPages spreads the texts over its
// cells from left to right, row by row, opening another page when the cells run out. Rows and
// columns are counted from 1, and each cell carries its rectangle in twips. This helper fixes the
// label size, because the tests that use it look only at how the cells fill.
LabelGrid grid(int columns, int rows) {
  LabelLayout layout;
  layout.columns = columns;
  layout.rows = rows;
  layout.widthMm = 70;
  layout.heightMm = 36;
  return labelGrid(layout);
}

struct Fill {
  int columns, rows, labels;
  // What must come out; the last row and column are those of the last label, not of the grid.
  int pages, lastPageLabels, lastRow, lastColumn;
};

TEST(LabelPages, FillRowByRowAndStartAPageOnlyWhenLabelsRemain) {
  const Fill cases[] = {
      {3, 8, 24, 1, 24, 8, 3},      // exactly one full page, no empty page after it
      {3, 8, 30, 2, 6, 2, 3},       // the second page holds rows 1 and 2 only
      {10, 11, 111, 2, 1, 1, 1},    // one label more than a page
      {10, 11, 1, 1, 1, 1, 1},      // a single label
      {2, 1, 5, 3, 1, 1, 1},
  };
  // In the last case a page holds 2 x 1 labels, so 5 labels need 2 + 2 + 1, three pages with the
  // last label in the first cell.
  for (const Fill& c : cases) {
    QStringList texts;
    // The texts are the numbers from 1, so the last cell's text equals the count only if no label
    // was lost or moved.
    for (int i = 1; i <= c.labels; ++i) texts << QString::number(i);
    const auto pages = composeLabelPages(grid(c.columns, c.rows), texts);
    SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << " " << c.labels);
    ASSERT_EQ(pages.size(), c.pages);
    ASSERT_EQ(pages.last().size(), c.lastPageLabels);
    EXPECT_EQ(pages.last().last().row, c.lastRow);
    EXPECT_EQ(pages.last().last().column, c.lastColumn);
    EXPECT_EQ(pages.last().last().text, QString::number(c.labels));
  }
}

TEST(LabelPages, NoCellsOrNoLabelsGiveNoPage) {
  EXPECT_TRUE(composeLabelPages(grid(0, 8), {"a"}).isEmpty());
  EXPECT_TRUE(composeLabelPages(grid(3, 0), {"a"}).isEmpty());
  EXPECT_TRUE(composeLabelPages(grid(3, 8), {}).isEmpty());
}

TEST(LabelPages, CellsSpanFromTheMarginCornerInTwips) {
  LabelLayout layout;
  layout.columns = 2;
  layout.rows = 2;
  // A millimetre counts as exactly 56.7 twips: 63.5 x 56.7 = 3600.45. The usual 1440 / 25.4 would
  // give 3600, far outside the tolerance used below.
  layout.widthMm = 63.5;  // 3600.45 twips
  layout.heightMm = 38.1;  // 2160.27
  layout.leftMarginMm = 7.2;  // 408.24
  layout.topMarginMm = 15.1;  // 856.17
  const auto pages = composeLabelPages(labelGrid(layout), {"a", "b", "c", "d"});
  ASSERT_EQ(pages.size(), 1);
  // Cells touch each other: the second column begins at 408.24 + 3600.45 = 4008.69 and the second
  // row at 856.17 + 2160.27 = 3016.44.
  const QRectF expected[] = {{408.24, 856.17, 3600.45, 2160.27},
                             {4008.69, 856.17, 3600.45, 2160.27},
                             {408.24, 3016.44, 3600.45, 2160.27},
                             {4008.69, 3016.44, 3600.45, 2160.27}};
  for (int i = 0; i < 4; ++i) {
    const QRectF& r = pages[0][i].rectTwips;
    EXPECT_NEAR(r.left(), expected[i].left(), 1e-6) << i;
    EXPECT_NEAR(r.top(), expected[i].top(), 1e-6) << i;
    EXPECT_NEAR(r.width(), expected[i].width(), 1e-6) << i;
    EXPECT_NEAR(r.height(), expected[i].height(), 1e-6) << i;
  }
}

TEST(LabelPages, PaperHeights) {
  LabelLayout layout;
  // A4 is 297 x 56.7 = 16839.9, but papers in inches take 1440 twips an inch, 11 x 1440 = 15840,
  // without passing through millimetres.
  const std::pair<LabelPaper, double> cases[] = {
      {LabelPaper::A4, 16839.9}, {LabelPaper::Inches11, 15840}, {LabelPaper::Inches12, 17280}};
  for (const auto& [paper, twips] : cases) {
    layout.paper = paper;
    EXPECT_NEAR(labelPaperHeightTwips(layout), twips, 1e-6);
  }
  layout.paper = LabelPaper::Custom;
  layout.customHeightMm = 150;
  EXPECT_NEAR(labelPaperHeightTwips(layout), 8505, 1e-6);
}

} // namespace
} // namespace zenfo
