// The depreciation a year's plan rows carry over the asset file, in all or by category or
// class, as the summary's lines.
#pragma once

#include "common/currency.h"

#include <QString>
#include <QStringList>
#include <optional>

#include <vector>

namespace zenfo {

enum class SummaryGrouping { General, ByCategory, ByClass };

struct SummaryGroup {
  QString name; // as the first asset met writes it
  Currency amount;
};

// The groups of the rows of `year` (only the booked ones with `onlyBooked`), disposed assets
// counted: names equal letter case aside form one group, in the order their first row is met
// in description order. For General, one group of every row. None when the register could not be
// read whole (reported).
[[nodiscard]]
std::optional<std::vector<SummaryGroup>> summaryGroups(int year, bool onlyBooked, SummaryGrouping grouping);

// The list's lines: "Totale:" and the total for General; otherwise a line per group, the rule
// and "Totale". Names in 31 columns, amounts right-aligned in 14 (never cut).
QStringList summaryLines(const std::vector<SummaryGroup>& groups, SummaryGrouping grouping);

} // namespace zenfo
