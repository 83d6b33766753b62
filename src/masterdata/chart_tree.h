// The chart of accounts as a tree: "Piano dei conti" at the root, "Ricavi" and "Costi" under it
// in this order, the mastri of each side under it and each mastro's conti under the mastro.
// Customers and suppliers, mastri of neither side and conti whose mastro has no node are left
// out.
#pragma once

#include <QString>
#include <vector>

namespace zenfo {

struct ChartTreeNode {
  QString key;   // "piano", "ricavi", "costi"; a mastro's number or a conto's full code, then "x"
  QString text;
  std::vector<ChartTreeNode> children;
};

// Built from "pc" in two walks of the kind index, the mastri and the conti. Below the
// root the children of every node are in alphabetical order of their text. A chart that could not
// be read whole (reported) gives the root alone.
ChartTreeNode buildChartTree();

} // namespace zenfo
