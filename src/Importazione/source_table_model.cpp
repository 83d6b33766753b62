/*
 * Holds one imported table and answers a table view's questions about it. A call to show()
 * replaces the table and works out the row tips once; after that data() answers from the stored
 * rows and tips, and headerData() from the field names. The begin and end reset calls around the
 * swap make an attached view drop its old indexes and ask again.
 */
#include "Importazione/source_table_model.h"

#include <utility>

namespace zenfo {

void SourceTableModel::show(SourceTable table) {
  beginResetModel();
  table_ = std::move(table);
  notes_.clear();
  // A date the source holds but the reading library cannot give stays empty, and every cell of
  // its row says which field lost its date.
  for (const SourceCell& cell : table_.unreadableDates) {
    // A cell naming a row outside the table gets no tip.
    if (cell.row < 0 || cell.row >= int(table_.rows.size())) continue;
    QString& note = notes_[cell.row];
    if (!note.isEmpty()) note += u'\n';
    note += unreadableDateNote(table_.fields.value(cell.column));
  }
  endResetModel();
}

int SourceTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(table_.rows.size());
}

int SourceTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(table_.fields.size());
}

QVariant SourceTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(table_.rows.size())) return {};
  switch (role) {
    case Qt::DisplayRole: return table_.rows[std::size_t(index.row())].value(index.column());
    case Qt::ToolTipRole: {
      const auto note = notes_.find(index.row());
      return note == notes_.end() ? QVariant() : QVariant(note->second);
    }
    default: return {};
  }
}

QVariant SourceTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= table_.fields.size())
    return QAbstractTableModel::headerData(section, orientation, role);
  // Numbered from 1, as the user counts columns: section 0 named "Nome" is headed "(1) Nome".
  return QStringLiteral("(%1) %2").arg(section + 1).arg(table_.fields[section]);
}

} // namespace zenfo
