/*
 * Turns a label layout into measured pages. labelGrid converts the millimetres of the layout to
 * twips, and composeLabelPages places one cell per text on that grid; the paper's height is worked
 * out apart and does not limit the rows. An empty list of texts gives no page.
 */
#include "reports/label_sheet.h"

#include <cmath>

namespace zenfo {

namespace {

double twips(double mm) { return mm * LabelTwipsPerMm; }

// Cell sizes are kept to four decimals, the precision the grid has always been laid out with.
double fourDecimals(double value) { return std::round(value * 10000) / 10000; }

} // namespace

LabelGrid labelGrid(const LabelLayout& layout) {
  return {layout.rows,
          layout.columns,
          twips(layout.leftMarginMm),
          twips(layout.topMarginMm),
          fourDecimals(twips(layout.widthMm)),
          fourDecimals(twips(layout.heightMm))};
}

double labelPaperHeightTwips(const LabelLayout& layout) {
  switch (layout.paper) {
    case LabelPaper::A4: return twips(297);
    case LabelPaper::Inches11: return 11 * LabelTwipsPerInch;
    case LabelPaper::Inches12: return 12 * LabelTwipsPerInch;
    case LabelPaper::Custom: return twips(layout.customHeightMm);
  }
  return twips(297);
}

QList<LabelSheetPage> composeLabelPages(const LabelGrid& grid, const QStringList& texts) {
  QList<LabelSheetPage> pages;
  const int perPage = grid.rows * grid.columns;
  // The product alone would not do as a test: two negative counts give a positive one.
  if (grid.rows <= 0 || grid.columns <= 0) return pages;
  for (int k = 0; k < texts.size(); ++k) {
    // With 2 rows of 3 columns a page takes 6: label k = 7 is at place 1 of the second page, so
    // row 1, column 2.
    const int onPage = k % perPage;
    if (onPage == 0) pages.append(LabelSheetPage{});
    LabelCell cell;
    cell.row = onPage / grid.columns + 1;
    cell.column = onPage % grid.columns + 1;
    cell.rectTwips = QRectF(grid.leftTwips + (cell.column - 1) * grid.cellWidthTwips,
                            grid.topTwips + (cell.row - 1) * grid.cellHeightTwips, grid.cellWidthTwips,
                            grid.cellHeightTwips);
    cell.text = texts[k];
    pages.last().append(cell);
  }
  return pages;
}

} // namespace zenfo
