// Copying the chart of accounts of the company-year in use into an opened year of another
// company whose chart has not been used yet ("conto" at most 50): groups and accounts always,
// customers and suppliers on request, each under its own key; the target then takes the year in
// use's "conto".
#pragma once

#include "common/forms/outcome.h"

#include <QString>

namespace zenfo {

struct ChartCopyInput {
  QString companyName;     // "Combo1"
  QString year;            // "Combo2"
  bool chart = true;       // "Check4": without it nothing is copied
  bool customers = true;   // "Check1"
  bool suppliers = true;   // "Check2"
};

// The highest "conto" of a target whose chart may still receive a copy.
inline constexpr int32_t UnusedChartCounter = 50;

// The target's chart and its counter are written as one unit: a failure is reported and leaves
// both as they were. A key the
// target holds already is left out without a word. CompanyReadRecord holds the company in use
// again on every way out.
Outcome CopyChartToCompany(const ChartCopyInput& input);

} // namespace zenfo
