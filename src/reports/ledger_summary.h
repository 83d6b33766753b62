// The cost and revenue summary: for every group (mastro) of the chart, what the three VAT
// journals of the working year register on the accounts of that group, the groups marked as
// revenues set beside those marked as costs. One pass serves the summary on screen, the printed
// summary and the forecast print.
#pragma once

#include "common/currency.h"
#include "common/records/account_record.h"
#include "common/report/report_lines.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zenfo {

struct MastroRow {
  QString MastroKey;   // the group's five-digit key
  QString MastroName;
  QString MastroSide;  // "r" revenues, "c" costs; any other side counts nowhere
  Currency MastroTotal;
  bool operator==(const MastroRow&) const = default;
};

// The groups in the order of the chart's type index, each with the taxable amount plus the
// amount outside VAT of every journal line posted to one of its accounts (never the VAT).
// With dates ("dd/mm/yyyy"), only the lines registered from `from` to `to`, both included; either
// end may be left open. "pc" must be open; a journal that is closed is opened and closed again
// here, one that is open is left open. A line without an account, or with an account the chart
// does not hold, counts for no group. None when the chart or a journal could not be read whole
// (the failure reported): no total is made of part of a file.
[[nodiscard]] std::optional<std::vector<MastroRow>> SumByMastro(const std::optional<QString>& from = std::nullopt,
                                                  const std::optional<QString>& to = std::nullopt);

// The same pass over either kind of row: the groups ("m"), each line adding to its account's
// group (SumByMastro), or the accounts ("cc"), each line adding to its own account.
enum class RowKind { Groups, Accounts };
[[nodiscard]]
std::optional<std::vector<MastroRow>> sumChartRows(RowKind kind, const std::optional<QString>& from = std::nullopt,
                                                   const std::optional<QString>& to = std::nullopt);

// The summary of one side: its rows' total.
Currency sideTotal(const std::vector<MastroRow>& rows, const QString& side);

// A group row, on screen and in print: the name padded to 30 characters, then the total
// ("##,###,##0.00") right-aligned to column 44; a longer name or total widens the row.
QString mastroRowText(const QString& name, Currency total);

// The printed summary's pieces, as plain texts.
QString summaryRuleLine();  // 95 macrons (U+00AF)
QString summaryTitleLine(const QString& printDate, const QString& from, const QString& to);
QString summaryColumnHeading();
// "Totale ricavi:", "Totale costi:", "Ricavi - Costi:" padded to 30, the amount in 14.
QString summaryTotalLine(const QString& caption, Currency amount);

struct SummaryPrint {
  QString from;       // "dd/mm/yyyy", both included
  QString to;
  QString printDate;  // printed as typed
};

// The printed summary over the range, for the window to print: the eight-line first heading
// (counted as five), the revenue rows, their total block, the cost rows, their total block and
// the difference, a page break with the five-line heading whenever the counter passes
// LinesPerPage after a row. None when the sums could not be read whole (reported).
[[nodiscard]] std::optional<ReportLines> composeGeneralSummary(const SummaryPrint& print);

} // namespace zenfo
