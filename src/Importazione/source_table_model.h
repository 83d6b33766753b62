// A table read from an import source as the import window shows it: the rows the reader sent,
// held once and shown through a view that asks only for the cells on screen. Column n is the
// source's field n, headed "(n) name"; every cell of a row holding a date that could not be read
// says so in its tip. Nothing in it can be changed from the view.
#pragma once

#include "Importazione/import_source.h"

#include <QAbstractTableModel>

#include <unordered_map>

namespace zenfo {

class SourceTableModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Shows `table` in place of what was shown; an empty table empties the view.
  void show(SourceTable table);
  const SourceTable& table() const { return table_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  SourceTable table_;
  std::unordered_map<int, QString> notes_;  // by row: which fields lost their dates
};

} // namespace zenfo
