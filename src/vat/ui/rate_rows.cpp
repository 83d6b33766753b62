#include "vat/ui/rate_rows.h"

#include "common/forms/twips.h"

#include <QLabel>

#include <algorithm>
#include <array>

namespace zenfo {

namespace {

// The designed places in twips, relative to the first row: x and width of each column, the rows
// 240 apart.
constexpr int RowStep = 240;
constexpr int RowHeight = 255;
constexpr std::array<int, 4> ColumnLeft{0, 720, 2040, 3360};
constexpr std::array<int, 4> ColumnWidth{705, 1215, 1215, 1215};
constexpr std::array<const char*, 4> Columns{"Aliquota", "Totale", "Imponibile", "Iva"};

} // namespace

RateRows::RateRows(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  // Room for the focus frame all the time, so that it covers no row.
  setViewportMargins(2, 2, 2, 2);
  setAccessibleName(QStringLiteral("Righe del riepilogo per aliquota"));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidget(new QWidget);
  setWidgetResizable(false);
  widget()->resize(twipsToPixels(ColumnLeft[3] + ColumnWidth[3]), twipsToPixels(DesignedRows * RowStep + RowHeight - RowStep));
}

// Index 8 belongs to the column headings, so the rows after the seventh go on from 9.
QString RateRows::cellName(const QString& column, int row) {
  return ctl::arrayName(column, row < DesignedRows ? row + 1 : row + 2);
}

void RateRows::addCells(ControlTable& table, const QString& area) {
  for (int row = 0; row < RowCount; ++row) {
    for (size_t c = 0; c < Columns.size(); ++c) {
      ControlSpec cell = ctl::label(cellName(QLatin1String(Columns[c]), row), QString(), ColumnLeft[c], row * RowStep,
                                    ColumnWidth[c], RowHeight)
                             .alignment(c == 0 ? TextAlignment::Centre : TextAlignment::Right)
                             .in(area);
      if (row >= DesignedRows) cell.hidden();
      table.push_back(cell);
    }
  }
}

void RateRows::showRows(int used) {
  const int rows = std::clamp(used, DesignedRows, RowCount);
  widget()->resize(widget()->width(), twipsToPixels(rows * RowStep + RowHeight - RowStep));
  for (QLabel* cell : widget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    cell->setVisible(cell->geometry().bottom() < widget()->height());
}

} // namespace zenfo
