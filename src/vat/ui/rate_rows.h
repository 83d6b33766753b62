// The rows of RIEPCORR's summary: four columns of labels per rate, `Aliquota(i)`, `Totale(i)`,
// `Imponibile(i)` and `Iva(i)`, the first seven always there and more added below as a range
// holds more rates, the area scrolling when they no longer fit.
#pragma once

#include <QScrollArea>
#include <QStringList>

#include <array>
#include <vector>

class QLabel;

namespace zenfo {

class RateRows : public QScrollArea {
  Q_OBJECT

 public:
  static constexpr int DesignedRows = 7;
  static const QStringList ColumnNames;  // in the order of a row's texts

  explicit RateRows(QWidget* parent = nullptr);

  // Shows the rows' texts (rate, total, taxable, VAT), emptying the rows past them.
  void showRows(const std::vector<std::array<QString, 4>>& rows);
  void clearRows();
  int rowCount() const { return int(labels_.size()); }

 private:
  void addRow();

  QWidget* inner_;
  std::vector<std::array<QLabel*, 4>> labels_;
};

} // namespace zenfo
