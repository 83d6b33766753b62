/*
 * Stores twelve monthly forecasts per chart key and prints one month of them beside the registered
 * totals. composeBudget drives the print: budgetRows takes the sums from sumChartRows, adds the
 * forecast found under the same key, and the line functions lay the rows out for the pager. Each
 * function that touches the forecast table holds a WorkSession and opens the table through it
 * before asking the working context for it, so that order has to stay. A failed read ends the
 * report with no value instead of a partial one.
 */
#include "reports/budget.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/numbers.h"
#include "common/records/table.h"
#include "common/report/report_pager.h"
#include "common/work_session.h"
#include "common/working_context.h"

namespace zenfo {

namespace {

constexpr int16_t ForecastWritePosition = 21294;
constexpr int16_t ForecastReadPosition = 21295;
constexpr QStringView AmountColumns = u"##,###,##0.00";

QString column(Currency amount) { return formatNumber(amount, AmountColumns).rightJustified(14); }

} // namespace

Lookup readForecast(const QString& accountKey, MonthlyForecasts& months) {
  WorkSession session;
  if (!session.useShared<BudgetRecord>()) return Lookup::Failed; // the open reported it
  const Table<BudgetRecord> budget = workingContext().tableAsOpen<BudgetRecord>();
  const Read<BudgetRecord> stored = budget.find(accountKey);
  const Lookup found = lookUp(stored, budget, ForecastReadPosition);
  // The record counts its months from 1 and the array from 0: months[0], January, comes from
  // MonthlyForecast[1]. On any result but Found the caller's array keeps what it held.
  if (found == Lookup::Found)
    for (size_t m = 0; m < months.size(); ++m) months[m] = Currency::fromDouble(stored.record().MonthlyForecast[m + 1]);
  return found;
}

isam::Status writeForecast(const QString& accountKey, const MonthlyForecasts& months) {
  WorkSession session;
  if (!session.useShared<BudgetRecord>()) return isam::BadHandle;  // the open was reported
  BudgetRecord record;
  record.AccountKey = accountKey;
  // Mirror of the shift in readForecast: months[11], December, goes to MonthlyForecast[12].
  for (size_t m = 0; m < months.size(); ++m) record.MonthlyForecast[m + 1] = months[m].toDouble();
  const Table<BudgetRecord> budget = workingContext().tableAsOpen<BudgetRecord>();
  const isam::Status status = budget.put(accountKey, record, isam::InsertOrReplace);
  ReportArchiveError(status, OpWrite, budget.archive(), ForecastWritePosition);
  return status;
}

std::optional<std::vector<BudgetReportRow>> budgetRows(RowKind kind, const QString& limitDate, int month) {
  const std::optional<std::vector<MastroRow>> summed = sumChartRows(kind, std::nullopt, limitDate);
  if (!summed) return std::nullopt;
  std::vector<BudgetReportRow> rows;
  for (const MastroRow& row : *summed)
    rows.push_back({row.MastroKey, row.MastroName, row.MastroSide, row.MastroTotal, Currency()});
  WorkSession session;
  // A month outside 1 to 12 skips the forecasts, and the rows go back with the zero they were
  // built with.
  if (month >= 1 && month <= 12) {
    // A missing file is made by its open: one that does not open (reported) forecasts nothing,
    // not 0.
    if (!session.useShared<BudgetRecord>()) return std::nullopt;
    const Table<BudgetRecord> budget = workingContext().tableAsOpen<BudgetRecord>();
    for (BudgetReportRow& row : rows) {
      const Read<BudgetRecord> stored = budget.find(row.key);
      // A key without a record is normal and keeps its 0; any other status that readFinished does
      // not accept gives up the whole result.
      if (stored) row.forecast = Currency::fromDouble(stored.record().MonthlyForecast[size_t(month)]);
      else if (stored.status() != isam::NotFound && !readFinished(stored.status(), budget.archive(), ForecastReadPosition))
        return std::nullopt;
    }
  }
  return rows;
}

QStringList budgetHeadingLines(const QString& date, const QString& companyName) {
  const QString rule(95, QChar(0x00AF));
  return {rule, QStringLiteral("Data: ") + date + QString(26, u' ') + QStringLiteral("BILANCIO PREVISIONALE"), companyName,
          rule, QStringLiteral("Descrizione                          Importo    Previsione           +/-")};
}

// The difference is positive when more was registered than forecast: 100 against 80 shows 20. A
// name longer than 30 is not cut and pushes the amounts to the right.
QString budgetDetailLine(const QString& name, Currency registered, Currency forecast) {
  return name.leftJustified(30) + column(registered) + column(forecast) + column(registered - forecast);
}

QString budgetTotalLine(const QString& caption, Currency registered, Currency forecast) {
  return budgetDetailLine(caption, registered, forecast);
}

// The amount takes the first 14 after the caption, so it stands under the registered column.
QString budgetResultLine(Currency difference) { return QStringLiteral("Ricavi - Costi:").leftJustified(30) + column(difference); }

std::optional<ReportLines> composeBudget(const BudgetPrint& print) {
  Hourglass hourglass;
  const std::optional<std::vector<BudgetReportRow>> read = budgetRows(print.kind, print.limitDate, print.month);
  hourglass.restore();
  if (!read) return std::nullopt;
  const std::vector<BudgetReportRow>& rows = *read;

  const QStringList heading = budgetHeadingLines(currentDate().toString(QStringLiteral("dd/MM/yyyy")), CompanyReadRecord.CompanyName);
  ReportLines printed;
  ReportPager pager(printed, [&](int) { return heading; }, heading.first());
  pager.begin();
  struct Totals {
    Currency registered, forecast;
  };
  // Prints the rows of one side and sums them in the same pass, so the total matches the lines
  // above it. A row whose side is neither revenues nor costs appears in no section. The page check
  // runs after every row, also after one passed over.
  auto section = [&](const QString& side) {
    Totals totals;
    for (const BudgetReportRow& row : rows) {
      if (row.side == side) {
        pager.printLineWithoutCheck(budgetDetailLine(row.name, row.registered, row.forecast));
        totals.registered += row.registered;
        totals.forecast += row.forecast;
      }
      pager.checkPage();
    }
    return totals;
  };
  const QString hyphens(73, u'-');
  const Totals revenues = section(RevenuesSide);
  for (const QString& line : {hyphens, budgetTotalLine(QStringLiteral("Totale ricavi:"), revenues.registered, revenues.forecast),
                              QString(), QString()})
    pager.printLineWithoutCheck(line);
  const Totals costs = section(CostsSide);
  for (const QString& line : {hyphens, budgetTotalLine(QStringLiteral("Totale costi:"), costs.registered, costs.forecast),
                              QString(), QString(), budgetResultLine(revenues.registered - costs.registered)})
    pager.printLineWithoutCheck(line);
  return printed;
}

} // namespace zenfo
