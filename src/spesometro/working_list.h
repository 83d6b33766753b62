// A Spesometro working list: the rows of one quadro as the window shows them, the file keeps
// them and the telematic file reads them. It is the model the list views draw; every maker of
// rows (gatherings, dialogs, inline entry, work files) appends through it.
#pragma once

#include "spesometro/working_row.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <vector>

namespace zenfo {

// One column: heading, width in pixels (0 never shows), the heading's and the cells'
// alignment, and whether the telematic file reads the column.
struct WorkingColumn {
  QString heading;
  int width = 0;
  CellAlignment headingAlignment = CellAlignment::Left;
  CellAlignment cellAlignment = CellAlignment::Left;
  bool readByFile = false;
};

// The columns of `quadro`, the row's own text first and the trailing 30-pixel column with the
// empty heading last.
const std::vector<WorkingColumn>& workingColumns(Quadro quadro);

// The two letters of the quadro ("FE" ... "SE").
QString quadroName(Quadro quadro);
inline constexpr Quadro AllQuadri[] = {Quadro::FE, Quadro::FR, Quadro::NE, Quadro::NR,
                                       Quadro::DF, Quadro::FN, Quadro::SE};

// Whether the quadro's rows carry the party's key (FE, FR, NE and NR).
bool carriesPartyKey(Quadro quadro);

class WorkingList : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit WorkingList(Quadro quadro, QObject* parent = nullptr);

  Quadro quadro() const { return quadro_; }
  // Empty until SetUpListColumns has run.
  const std::vector<WorkingColumn>& columns() const { return columns_; }
  void setColumns(std::vector<WorkingColumn> columns);

  int count() const { return int(rows_.size()); }
  bool isEmpty() const { return rows_.empty(); }
  const WorkingRow& row(int index) const { return rows_[size_t(index)]; }
  const std::vector<WorkingRow>& rows() const { return rows_; }
  // The text of column `column` of row `index` (0: the row's own text).
  QString cellText(int index, int column) const;

  // A new row goes after the last. Its cells are made as many as the columns after the first
  // (missing ones empty, with their column's alignment); a row of a quadro without party keys
  // carries none.
  void append(WorkingRow row);
  // Replaces every row at once: what the gatherings and the reload do.
  void replaceRows(std::vector<WorkingRow> rows);
  void clear();
  void remove(int index);
  // Rewrites one cell (column 1 is the first after the row's own text).
  void setCell(int index, int column, const QString& text);

  // The view's side.
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  WorkingRow shaped(WorkingRow row) const;

  Quadro quadro_;
  std::vector<WorkingColumn> columns_;
  std::vector<WorkingRow> rows_;
};

// A row of `quadro`: its own text, the cells of the columns after the first (each with its
// column's alignment) and the party's key.
WorkingRow makeRow(Quadro quadro, const QString& text, const QStringList& cells, const QString& partyKey = {});

// Gives `list` the columns of its quadro.
void SetUpListColumns(WorkingList& list);

// A name as a list shows it: each doubled "&" as one.
QString shownName(const QString& cell);

} // namespace zenfo
