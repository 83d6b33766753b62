/*
 * Checks a typed column map against the source's field count, then copies a row's mapped cells and
 * their number flags into the shared arrays.
 */
#include "Importazione/import_rows.h"

namespace zenfo {

QString columnMapRefusal(const ColumnMap& map, int fieldCount) {
  if (map[1] == 0) return NoNameColumnText;
  for (int i = 1; i <= ImportedFieldCount; ++i) {
    if (map[std::size_t(i)] > fieldCount) return WrongColumnText;
  }
  return {};
}

void handOverRow(const QStringList& row, const ColumnMap& map, const QList<int>& numberColumns) {
  for (int i = 1; i <= ImportedFieldCount; ++i) {
    const int column = map[std::size_t(i)];
    if (column <= 0) continue;
    // Columns are typed from 1 and the list counts from 0; a row too short gives an empty text.
    ImportValues[std::size_t(i)] = row.value(column - 1);
    ImportNumberCells[std::size_t(i)] = numberColumns.contains(column - 1);
  }
}

} // namespace zenfo
