// The area of RIEPCORR's rate rows: the window's labels `Aliquota(i)`, `Totale(i)`,
// `Imponibile(i)` and `Iva(i)` sit in it, the first seven rows always shown and the others shown
// as a range holds more rates, the area scrolling when they no longer fit. It is a Tab stop, so
// that the keys scroll it; its margin is the room of the focus frame (focus_frame.h).
#pragma once

#include "common/records/coding_records.h"
#include "common/ui/forms/control_table.h"

#include <QScrollArea>
#include <QString>

namespace zenfo {

class RateRows : public QScrollArea {
  Q_OBJECT

 public:
  static constexpr int DesignedRows = 7;
  // One row for each slot of the summary, as many as the VAT table has codes.
  static constexpr int RowCount = VatCodeRowCount;

  explicit RateRows(QWidget* parent = nullptr);

  // The name of column `column` ("Aliquota", "Totale" ...) in row `row`, from 0.
  static QString cellName(const QString& column, int row);
  // The four labels of every row, placed in the area named `area`.
  static void addCells(ControlTable& table, const QString& area);

  // Shows the rows up to `used` (at least the designed seven) and hides the others.
  void showRows(int used);
};

} // namespace zenfo
