// The pages of a print of labels: every page one grid of equal cells from the margin corner,
// labels filling it row by row, left to right. Lengths are twips as the label sheets have always
// been measured: millimetres times 56.7, inches 1440.
#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "reports/label_layout.h"

namespace zenfo {

inline constexpr double LabelTwipsPerMm = 56.7;
inline constexpr double LabelTwipsPerInch = 1440;

struct LabelGrid {
  int rows = 0;
  int columns = 0;
  double leftTwips = 0;
  double topTwips = 0;
  double cellWidthTwips = 0;
  double cellHeightTwips = 0;
};

LabelGrid labelGrid(const LabelLayout& layout);

// The paper's height in twips; the width is the printer's.
double labelPaperHeightTwips(const LabelLayout& layout);

struct LabelCell {
  int row = 0;     // from 1
  int column = 0;  // from 1
  QRectF rectTwips;
  QString text;    // lines separated by a carriage return
};

using LabelSheetPage = QList<LabelCell>;

// The pages that carry `texts` in fill order; a new page starts only when labels remain, and a
// grid without cells carries none.
QList<LabelSheetPage> composeLabelPages(const LabelGrid& grid, const QStringList& texts);

} // namespace zenfo
