#include "vat/ui/rate_rows.h"

#include "common/forms/twips.h"

#include <QLabel>

namespace zenfo {

namespace {

// The designed places in twips, relative to the first row: x and width of each column, the rows
// 240 apart.
constexpr int RowStep = 240;
constexpr int RowHeight = 255;
constexpr std::array<int, 4> ColumnLeft{0, 720, 2040, 3360};
constexpr std::array<int, 4> ColumnWidth{705, 1215, 1215, 1215};

// Index 8 belongs to the column headings, so the rows after the seventh go on from 9.
int labelIndex(int row) { return row < RateRows::DesignedRows ? row + 1 : row + 2; }

} // namespace

const QStringList RateRows::ColumnNames{"Aliquota", "Totale", "Imponibile", "Iva"};

RateRows::RateRows(QWidget* parent) : QScrollArea(parent), inner_(new QWidget) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidget(inner_);
  setWidgetResizable(false);
  for (int i = 0; i < DesignedRows; ++i) addRow();
}

void RateRows::addRow() {
  const int row = int(labels_.size());
  std::array<QLabel*, 4> labels{};
  for (size_t c = 0; c < 4; ++c) {
    auto* label = new QLabel(inner_);
    label->setObjectName(QStringLiteral("%1(%2)").arg(ColumnNames[qsizetype(c)]).arg(labelIndex(row)));
    label->setAlignment((c == 0 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
    label->setGeometry(twipsToPixels(ColumnLeft[c], row * RowStep, ColumnWidth[c], RowHeight));
    label->show();
    labels[c] = label;
  }
  labels_.push_back(labels);
  inner_->resize(twipsToPixels(ColumnLeft[3] + ColumnWidth[3]), twipsToPixels(int(labels_.size()) * RowStep + RowHeight - RowStep));
}

void RateRows::showRows(const std::vector<std::array<QString, 4>>& rows) {
  while (rowCount() < int(rows.size())) addRow();
  for (size_t r = 0; r < labels_.size(); ++r)
    for (size_t c = 0; c < 4; ++c) labels_[r][c]->setText(r < rows.size() ? rows[r][c] : QString());
}

void RateRows::clearRows() { showRows({}); }

} // namespace zenfo
