// One payee of a certification as the payee list holds it: the work files save it, "Carica dati"
// makes it, the telematic file is written from it. Plain values, no window.
#pragma once

#include <QString>

#include <array>

namespace zenfo {

// How a cell is aligned in the list: 0 left, 1 right, 2 centred (the "X" of column 22).
enum class CuCellAlignment { Left = 0, Right = 1, Centre = 2 };

struct CuPayeeRow {
  static constexpr int kColumns = 44;
  std::array<QString, kColumns> cells;
  std::array<CuCellAlignment, kColumns> alignment{};

  const QString& cell(int column) const { return cells[static_cast<size_t>(column)]; }
  QString& cell(int column) { return cells[static_cast<size_t>(column)]; }
  bool operator==(const CuPayeeRow&) const = default;
};

} // namespace zenfo
