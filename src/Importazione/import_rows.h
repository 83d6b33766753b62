// How the main window's grid rows become the registration windows' rows: the column map the
// operator types (for each of the ImportedFieldCount fields, the number of the source field that
// carries it, 0 for none) and the hand-over of one row into ImportValues.
#pragma once

#include "Importazione/import_values.h"

#include <QString>
#include <QStringList>

namespace zenfo {

using ColumnMap = std::array<int, ImportedFieldCount + 1>;  // element 0 unused, as in ImportValues

inline const QString NoNameColumnText = QStringLiteral(
    "Non è stata inserita la colonna per la Ragione sociale. Senza questo dato non è possibile "
    "effettuare l'importazione.");
inline const QString WrongColumnText = QStringLiteral("E' stato inserito un valore di colonna errato");

// Why the map cannot import from a table of `fieldCount` fields: the name's column missing, or
// the first column past the fields; empty when it can.
[[nodiscard]] QString columnMapRefusal(const ColumnMap& map, int fieldCount);

// Puts the cells of `row` that the map names into their elements of ImportValues, and whether
// each held a number (its column among `numberColumns`, counted from 0) into ImportNumberCells;
// the elements of fields not mapped are left as they are (emptied once before the first row).
void handOverRow(const QStringList& row, const ColumnMap& map, const QList<int>& numberColumns = {});

} // namespace zenfo
