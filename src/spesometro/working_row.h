// One row of a Spesometro working list: its own text (the first column), the further cells with
// their alignment, and the hidden key of the party it was made for (FE, FR, NE and NR rows).
// The gatherings, the manual dialogs, the work files and the telematic file all speak it.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace zenfo {

enum class CellAlignment { Left = 0, Right = 1, Centre = 2 };

struct WorkingCell {
  QString text;
  CellAlignment alignment = CellAlignment::Left;
  bool operator==(const WorkingCell&) const = default;
};

struct WorkingRow {
  QString text;                   // the row's own text: what the first column shows
  std::vector<WorkingCell> cells; // the columns after the first, in column order
  QString partyKey;               // the hidden tag; empty on DF, FN and SE rows
  bool operator==(const WorkingRow&) const = default;
};

// The seven lists, in the order the window sets them up and the telematic file writes them.
enum class Quadro { FE, FR, NE, NR, DF, FN, SE };

} // namespace zenfo
