/*
 * Sums the purchase, sales and receipts journals onto the groups or accounts of the chart and lays
 * the sums out as a report of revenues and costs. sumChartRows first reads the rows from the
 * chart, then builds a hash from account key to the address of the total that account adds to, and
 * then lets addJournal add the journal lines through it. Those addresses point into the vector of
 * rows, so the vector must not grow once the hash exists. A failed read gives no result, so
 * partial sums are not handed out.
 */
#include "reports/ledger_summary.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/numbers.h"
#include "common/records/table.h"
#include "common/report/report_pager.h"
#include "common/work_session.h"
#include "common/working_context.h"

#include <QHash>

namespace zenfo {

namespace {

constexpr int NameWidth = 30;
constexpr int RowAmountWidth = 14;
constexpr QStringView RowPattern = u"##,###,##0.00";
const QString GroupKind = QStringLiteral("m");
const QString AccountKind = QStringLiteral("cc");
// Where a read the summary cannot do without is reported when it does not finish.
constexpr int16_t ChartReadPosition = 2101;
constexpr int16_t JournalReadPosition = 2102;

struct DateBounds {
  QString from;  // "yyyymmdd"; empty: open
  QString to;
  // Both ends are included. The keys put the year first and have a fixed width, so comparing them
  // as text is comparing them as dates.
  bool holds(const QString& key) const {
    return (from.isEmpty() || key >= from) && (to.isEmpty() || key <= to);
  }
};

// The chart read once: for each account whose group has a row, the row's total it adds to. None
// when the chart could not be read whole (reported).
[[nodiscard]] std::optional<QHash<QString, Currency*>> totalOfEveryAccount(const Table<AccountRecord>& chart,
                                                             std::vector<MastroRow>& rows) {
  // Group key to the address of that group's total. Several accounts of one group end up sharing
  // the same address, which is how their lines add up.
  QHash<QString, Currency*> rowOfGroup;
  for (MastroRow& row : rows) rowOfGroup.insert(row.MastroKey, &row.MastroTotal);
  QHash<QString, Currency*> totals;
  const isam::Status status = chart.scan(Table<AccountRecord>::primary, std::nullopt, std::nullopt, Direction::Forward,
                                    [&](const Read<AccountRecord>& read) {
                                      // value gives a null pointer for a group without a row; such
                                      // an account is left out, and addJournal then skips its
                                      // lines.
                                      if (Currency* total = rowOfGroup.value(read.record().MastroNumber))
                                        totals.insert(read.key, total);
                                      return true;
                                    });
  if (!readFinished(status, chart.archive(), ChartReadPosition)) return std::nullopt;
  return totals;
}

// Adds the lines of one journal. The sums do not depend on the order of the lines, so they are
// read in the file's own order, the cheapest scan. One a window has open is read there and left
// open. False when the journal could not be opened or read whole (reported).
template <typename R, QString R::*Date>
bool addJournal(const DateBounds& bounds, bool dateIsKey, const QHash<QString, Currency*>& totals) {
  WorkSession session;
  if (!session.useShared<R>()) return false;
  const Table<R> journal = workingContext().tableAsOpen<R>();
  // With both ends open no date is looked at, which spares a conversion for each line.
  const bool ranged = !bounds.from.isEmpty() || !bounds.to.isEmpty();
  const isam::Status status = journal.scan(Table<R>::primary, std::nullopt, std::nullopt, Direction::Forward, [&](const Read<R>& read) {
    const R& line = read.record();
    Currency* total = totals.value(line.AccountKey);
    if (!total) return true;  // no account, or one outside every group
    // The date is turned into a key only when the journal does not already store one, and only for
    // lines that have a total to go to.
    if (ranged && !bounds.holds(dateIsKey ? line.*Date : DateToKey(line.*Date))) return true;
    *total += Currency::fromDouble(line.TaxableAmount) + Currency::fromDouble(line.OtherAmount);
    return true;
  });
  return readFinished(status, journal.archive(), JournalReadPosition);
}

} // namespace

std::optional<std::vector<MastroRow>> sumChartRows(RowKind kind, const std::optional<QString>& from,
                                                   const std::optional<QString>& to) {
  const Table<AccountRecord> chart = workingContext().table<AccountRecord>();
  const QString type = kind == RowKind::Groups ? GroupKind : AccountKind;
  std::vector<MastroRow> rows;
  // The same type as lower and upper bound limits the scan to entries of that type, in the order
  // of the index.
  const isam::Status status = chart.scan(Table<AccountRecord>::on<&AccountRecord::AccountType>, type, type, Direction::Forward,
                                    [&](const Read<AccountRecord>& read) {
                                      // A push may move the rows in memory, so no address of a
                                      // total is taken before this scan is over.
                                      rows.push_back({read.key, read.record().AccountName, read.record().AccountSide, Currency()});
                                      return true;
                                    });
  if (!readFinished(status, chart.archive(), ChartReadPosition)) return std::nullopt;
  QHash<QString, Currency*> totals;
  // A group's total gathers its accounts, so the chart is read a second time to learn which group
  // each account belongs to; in the other case each row simply takes its own lines.
  if (kind == RowKind::Groups) {
    std::optional<QHash<QString, Currency*>> ofAccounts = totalOfEveryAccount(chart, rows);
    if (!ofAccounts) return std::nullopt;
    totals = std::move(*ofAccounts);
  } else {
    for (MastroRow& row : rows) totals.insert(row.MastroKey, &row.MastroTotal);
  }
  const DateBounds bounds{from ? DateToKey(*from) : QString(), to ? DateToKey(*to) : QString()};

  // The receipts journal is read by its date key, hence true; the other two hold a date still to
  // be converted. The first failure stops the chain.
  if (!addJournal<PurchaseJournalRecord, &PurchaseJournalRecord::RegistrationDate>(bounds, false, totals) ||
      !addJournal<SalesJournalRecord, &SalesJournalRecord::RegistrationDate>(bounds, false, totals) ||
      !addJournal<ReceiptsJournalRecord, &ReceiptsJournalRecord::RegistrationDateKey>(bounds, true, totals))
    return std::nullopt;
  // A row without any line in the journals stays, with a total of zero.
  return rows;
}

std::optional<std::vector<MastroRow>> SumByMastro(const std::optional<QString>& from, const std::optional<QString>& to) {
  return sumChartRows(RowKind::Groups, from, to);
}

Currency sideTotal(const std::vector<MastroRow>& rows, const QString& side) {
  Currency total;
  for (const MastroRow& row : rows)
    if (row.MastroSide == side) total += row.MastroTotal;
  return total;
}

// Neither part is cut: a name over 30 or an amount over 14 widens the line.
QString mastroRowText(const QString& name, Currency total) {
  return name.leftJustified(NameWidth) + formatNumber(total, RowPattern).rightJustified(RowAmountWidth);
}

QString summaryRuleLine() { return QString(95, QChar(0x00AF)); }

QString summaryTitleLine(const QString& printDate, const QString& from, const QString& to) {
  return QStringLiteral("Data: ") + printDate + QString(16, u' ') + QStringLiteral("RIEPILOGO RICAVI E COSTI       dal ") +
         from + QStringLiteral(" al ") + to;
}

QString summaryColumnHeading() { return QStringLiteral("Descrizione                         Totale importi registrati"); }

QString summaryTotalLine(const QString& caption, Currency amount) { return mastroRowText(caption, amount); }

std::optional<ReportLines> composeGeneralSummary(const SummaryPrint& print) {
  Hourglass hourglass;
  const std::optional<std::vector<MastroRow>> summed = SumByMastro(print.from, print.to);
  hourglass.restore();
  if (!summed) return std::nullopt;
  const std::vector<MastroRow>& rows = *summed;

  const QString title = summaryTitleLine(print.printDate, print.from, print.to);
  const QString company = CompanyReadRecord.CompanyName;
  ReportLines printed;
  // The first page also carries the address, the city and the VAT number, which its counter
  // does not count: it takes as many rows as every later page.
  ReportPager pager(printed, [&](int page) {
    if (page == 1)
      return QStringList{summaryRuleLine(), title, company, CompanyReadRecord.CompanyAddress, CompanyReadRecord.CompanyCity,
                         QStringLiteral("P.IVA ") + CompanyReadRecord.CompanyVatNumber, summaryRuleLine(),
                         summaryColumnHeading()};
    return QStringList{summaryRuleLine(), title, company, summaryRuleLine(), summaryColumnHeading()};
  }, summaryRuleLine());

  // Five is the length of the heading on later pages; the first prints eight lines, and its three
  // more stay out of the count.
  pager.begin(5);
  // The page check runs after every row, also one of the other side. Rows whose side is neither
  // revenues nor costs are not printed.
  auto side = [&](const QString& which) {
    for (const MastroRow& row : rows) {
      if (row.MastroSide == which) pager.printLineWithoutCheck(mastroRowText(row.MastroName, row.MastroTotal));
      pager.checkPage();
    }
  };
  const QString hyphens(45, u'-');
  // The totals are taken from the rows with the same test that chooses the printed lines, so the
  // two agree.
  const Currency revenues = sideTotal(rows, RevenuesSide);
  const Currency costs = sideTotal(rows, CostsSide);
  side(RevenuesSide);
  for (const QString& line : {hyphens, summaryTotalLine(QStringLiteral("Totale ricavi:"), revenues), QString(), QString()})
    pager.printLineWithoutCheck(line);
  side(CostsSide);
  for (const QString& line : {hyphens, summaryTotalLine(QStringLiteral("Totale costi:"), costs), QString(), QString(),
                              summaryTotalLine(QStringLiteral("Ricavi - Costi:"), revenues - costs)})
    pager.printLineWithoutCheck(line);
  return printed;
}

} // namespace zenfo
