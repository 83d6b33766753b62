// The forecast budget: twelve monthly forecasts per group or account of the chart ("bp"), and
// the print that sets a month's forecasts beside what the journals register up to a date.
#pragma once

#include "common/lookups/look_up.h"
#include "common/currency.h"
#include "common/records/budget_record.h"
#include "common/report/report_lines.h"
#include "reports/ledger_summary.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace zenfo {

using MonthlyForecasts = std::array<Currency, 12>;  // January to December

// The stored forecast of a group or account into `months`: NotFound when it has no record, Failed
// when "bp" did not open or the read failed (reported). "bp" is opened (and created the first
// time it is missing) and closed around the read.
Lookup readForecast(const QString& accountKey, MonthlyForecasts& months);

// Writes the twelve months under the group's or account's key, replacing any earlier forecast.
// The status of the write, reported (archive 38, position 21294) when it failed.
isam::Status writeForecast(const QString& accountKey, const MonthlyForecasts& months);

struct BudgetReportRow {
  QString key;
  QString name;
  QString side;
  Currency registered;
  Currency forecast;
  bool operator==(const BudgetReportRow&) const = default;
};

// The rows of the print: the groups or the accounts in the chart's type-index order, each with
// what the journals register on it up to `limitDate` ("dd/mm/yyyy", included) and its forecast
// of `month` (1 to 12; 0 when it has no record). None when the chart, a journal or a forecast
// could not be read (reported).
[[nodiscard]] std::optional<std::vector<BudgetReportRow>> budgetRows(RowKind kind, const QString& limitDate, int month);

QStringList budgetHeadingLines(const QString& date, const QString& companyName);
// Name in 30, then registered, forecast and registered minus forecast, each in 14 (a wider
// amount widens the line).
QString budgetDetailLine(const QString& name, Currency registered, Currency forecast);
QString budgetTotalLine(const QString& caption, Currency registered, Currency forecast);
QString budgetResultLine(Currency difference);

struct BudgetPrint {
  RowKind kind = RowKind::Groups;
  QString limitDate;  // "dd/mm/yyyy"
  int month = 1;
};

// The printed budget, for the window to print: the revenue rows with their totals, the cost rows
// with theirs and the registered revenues minus the registered costs, under a five-line heading
// repeated after each page break. None when its rows could not be read (reported).
[[nodiscard]] std::optional<ReportLines> composeBudget(const BudgetPrint& print);

} // namespace zenfo
