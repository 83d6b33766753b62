// What the view window shows of a mastro or conto named by the operator: its side and, for a
// conto, the mastro it hangs under.
#pragma once

#include <QString>
#include <optional>

namespace zenfo {

struct ChartEntryView {
  QString key;
  QString sideText;    // "Costi", "Ricavi", or empty for a record without either side
  QString mastroText;  // a conto's "Mastro: " and its mastro's description; empty for a mastro
  bool conto = false;
};

// The mastro or conto of that exact name; nothing when the name is not in the chart or names a
// customer or supplier.
[[nodiscard]] std::optional<ChartEntryView> describeChartEntry(const QString& name);

} // namespace zenfo
