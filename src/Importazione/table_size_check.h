// How big a table or sheet the import takes. A list of customers or suppliers runs to some
// thousands of rows of a few dozen fields; a file of a few KB can declare a sheet of 65,536 x 256
// cells, and its rows, even empty, would take gigabytes to hold and show. A table past the caps is
// refused: by the reader from the size the source declares, before it reads a row, and again by
// the tool as the rows arrive, so that neither a lying source nor a damaged reader can flood it.
#pragma once

#include <QString>
#include <QStringList>

namespace zenfo {

struct TableCaps {
  qint64 cells = 1'000'000;              // rows times columns
  qint64 textBytes = qint64(32) << 20;   // the text of every cell, in UTF-8
  bool operator==(const TableCaps&) const = default;
};

// Follows one table as it is read; each call gives the refusal once the table is past a cap, an
// empty text while it fits.
class TableSizeCheck {
 public:
  // `sheet`: the table is a workbook's sheet, and is named so.
  TableSizeCheck(QString table, bool sheet, TableCaps caps = {});

  // Rows and columns as the source declares them, header row included.
  QString declared(quint32 rows, quint32 columns) const;
  // The fields, given before the first row.
  void fields(qsizetype count) { columns_ = count; }
  // One more row, before it is kept or sent.
  QString row(const QStringList& cells);

 private:
  QString subject() const;
  QString table_;
  bool sheet_;
  TableCaps caps_;
  qint64 columns_ = 0;
  qint64 rows_ = 0;
  qint64 textBytes_ = 0;
};

} // namespace zenfo
