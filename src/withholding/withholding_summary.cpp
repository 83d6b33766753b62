/*
 * Adds up the year's older-layout withholdings per payee and composes the printed summary, with up
 * to three payees to a page and the grand totals on a page of their own. SumSupplierWithholdings
 * builds totals by account key, and summaryPayees uses them to reduce the chart's suppliers and
 * agents to those with tax withheld. The composing step sums the file again for the global
 * WorkYear and reads each payee's account from the chart. A read that does not finish gives
 * nullopt at every stage, so no partial summary comes out.
 */
#include "withholding/withholding_summary.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/lookups/name_index.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/numbers.h"
#include "common/typed_text.h"
#include "common/work_session.h"
#include "withholding/withholding_files.h"

namespace zenfo {

namespace {

const QString SummaryRule = QString(80, QChar(0x00AF));
// The pattern "###,###,##0.00" fills at most 14 characters, so a width of 15 leaves at least one
// blank after the label.
constexpr int AmountWidth = 15;
// Where a read the summary cannot do without is reported when it does not finish.
constexpr int16_t TotalsReadPosition = 8541;
constexpr int16_t PayeesReadPosition = 8542;
constexpr int16_t PayeeReadPosition = 8543;

// The labels carry their own trailing blanks: within a block they must all have the same length,
// or the amounts no longer line up.
QString amountAfter(const QString& label, Currency amount) {
  return label + formatNumber(amount, QStringLiteral("###,###,##0.00")).rightJustified(AmountWidth, u' ');
}

QString summaryTitleLine(const QString& today) {
  return QStringLiteral("Data: ") + today + QString(12, u' ') + QStringLiteral("RIEPILOGO RITENUTE D'ACCONTO");
}

} // namespace

// An amount added to SupplierTotals must be added here too, and in SumSupplierWithholdings, or the
// grand total will miss it.
SupplierTotals& SupplierTotals::operator+=(const SupplierTotals& other) {
  paid += other.paid;
  notSubject += other.notSubject;
  subject += other.subject;
  withheld += other.withheld;
  return *this;
}

std::optional<std::map<QString, SupplierTotals>> SumSupplierWithholdings(const QString& workYear) {
  std::map<QString, SupplierTotals> totals;
  WorkSession session;
  if (!session.useShared<WithholdingRecord>()) return std::nullopt;  // the open was reported
  // The walk covers the whole file in key order, which follows registration numbers and not dates,
  // so the year has to be tested on each record.
  const isam::Status status = withholdingTable().scan(Table<WithholdingRecord>::primary, std::nullopt, std::nullopt, Direction::Forward,
                          [&](const Read<WithholdingRecord>& read) {
                            const WithholdingRecord& r = read.record();
                            // The first four characters of the date key are the year: "20140315"
                            // counts for "2014". Returning true passes over the record and keeps
                            // the walk going.
                            if (r.PaymentDate.left(4) != workYear) return true;
                            // The first record of a payee creates its entry with empty totals, so
                            // a payee missing from the map has no record in that year.
                            SupplierTotals& t = totals[r.SupplierKey];
                            // Each stored double becomes Currency before it is added, so the
                            // running sums are never kept in double.
                            t.paid += Currency::fromDouble(r.AmountPaid);
                            t.notSubject += Currency::fromDouble(r.NotSubjectAmount);
                            t.subject += Currency::fromDouble(r.SubjectAmount);
                            t.withheld += Currency::fromDouble(r.Withholding);
                            return true;
                          });
  if (!readFinished(status, WithholdingArchive, TotalsReadPosition)) return std::nullopt;
  return totals;
}

// Every label here is padded to 22 characters, so texts start in the same column and amounts end
// at column 37. A birth date that holds only the blank mask prints as nothing.
QStringList summaryPartyLines(const AccountRecord& account, const SupplierTotals& totals) {
  const QString birthDate = isBlankDateMask(account.BirthDate) ? QString() : account.BirthDate;
  return {QStringLiteral("Codice fiscale:       ") + account.FiscalCode,
          QStringLiteral("Cognome Nome:         ") + account.AccountName,
          QStringLiteral("Data nascita:         ") + birthDate,
          QStringLiteral("Comune nascita:       ") + account.BirthPlace,
          QStringLiteral("Prov. nascita         ") + account.BirthProvince,
          QStringLiteral("Comune domicilio:     ") + account.City,
          QStringLiteral("Provincia:            ") + account.Province,
          QStringLiteral("Indirizzo domicilio:  ") + account.Address,
          amountAfter(QStringLiteral("Lordo corrisposto:    "), totals.paid),
          amountAfter(QStringLiteral("Somme non soggette:   "), totals.notSubject),
          amountAfter(QStringLiteral("Imponibile:           "), totals.subject),
          amountAfter(QStringLiteral("Ritenute operate:     "), totals.withheld)};
}

// These labels are 29 characters long, so the totals line up with one another but end seven
// columns to the right of the payee amounts.
QStringList summaryTotalLines(const SupplierTotals& grand) {
  return {amountAfter(QStringLiteral("Totale Lordo corrisposto:    "), grand.paid),
          amountAfter(QStringLiteral("Totale Somme non soggette:   "), grand.notSubject),
          amountAfter(QStringLiteral("Totale Imponibile:           "), grand.subject),
          amountAfter(QStringLiteral("Totale Ritenute operate:     "), grand.withheld)};
}

// Accounts arrive in name-index order, and the account type is tested after `wanted` has had its
// say on the key. The visitor cannot end the walk early. On false, some accounts may already have
// been visited, so the caller must discard what it gathered.
bool visitWithholdingPayees(const std::function<void(const QString& key, const AccountRecord& account)>& visit,
                            const std::function<bool(std::string_view key)>& wanted) {
  const Table<AccountRecord> chart = chartNames();
  const isam::Status status = chart.scanWanted(nameIndexOf<AccountRecord>(), std::nullopt, std::nullopt, Direction::Forward,
                                          wanted, [&](const Read<AccountRecord>& read) {
                                            if (acceptsAccountType(NameKind::SupplierOrAgent, read.record().AccountType))
                                              visit(read.key, read.record());
                                            return true;
                                          });
  return readFinished(status, chart.archive(), PayeesReadPosition);
}

std::optional<std::vector<SummaryPayee>> withholdingPayees() {
  std::vector<SummaryPayee> payees;
  if (!visitWithholdingPayees([&](const QString& key, const AccountRecord& account) {
        payees.push_back({key, account.AccountName});
      }))
    return std::nullopt;
  // The lists show payees as a reader orders names, not as the name index keeps them.
  sortByName(payees, [](const SummaryPayee& payee) { return payee.name; });
  return payees;
}

// Takes the optional result of SumSupplierWithholdings as it is: a failed sum is passed on without
// reading the chart.
std::optional<std::vector<SummaryPayee>> summaryPayees(const std::optional<std::map<QString, SupplierTotals>>& totals) {
  if (!totals) return std::nullopt;
  std::optional<std::vector<SummaryPayee>> payees = withholdingPayees();
  if (!payees) return std::nullopt;
  // Payees with records but nothing withheld are dropped as well, for instance when 50.00 and
  // -50.00 cancel out.
  std::erase_if(*payees, [&totals](const SummaryPayee& payee) {
    const auto found = totals->find(payee.key);
    return found == totals->end() || found->second.withheld.isZero();
  });
  return payees;
}

std::optional<ReportLines> composeWithholdingSummary(const std::vector<SummaryPayee>& payees, const QString& today,
                                                     const QString& companyName) {
  const std::optional<std::map<QString, SupplierTotals>> summed = SumSupplierWithholdings(WorkYear);
  if (!summed) return std::nullopt;
  const std::map<QString, SupplierTotals>& totals = *summed;
  const QStringList heading{SummaryRule, summaryTitleLine(today), companyName, SummaryRule};
  ReportLines lines;
  auto print = [&lines](const QStringList& texts) {
    for (const QString& text : texts) lines.PrintReportLine(text);
  };
  // Grows only with the payees printed below, so the closing totals match the blocks on paper and
  // not necessarily the whole file.
  SupplierTotals grand;
  // Each pass fills one page: seven payees take slots 0 to 2, 3 to 5 and 6, giving three pages
  // before the totals.
  for (std::size_t first = 0; first < payees.size(); first += 3) {
    for (std::size_t slot = first; slot < first + 3 && slot < payees.size(); ++slot) {
      const SummaryPayee& payee = payees[slot];
      const auto found = totals.find(payee.key);
      if (found == totals.end() || found->second.withheld.isZero()) continue;
      if (slot == first)
        print(heading + QStringList{QString(), QString()});
      else
        print({QString(), QString(), QString(), QString()});
      // An account gone since the list was made shows the listed name and nothing else of it.
      AccountRecord account;
      // Only a missing account falls back to the listed name; any other failed read gives up the
      // whole summary.
      const Read<AccountRecord> read = chartNames().find(payee.key);
      if (read) account = read.record();
      else if (read.status() == isam::NotFound) account.AccountName = payee.name;
      else if (!readFinished(read.status(), chartNames().archive(), PayeeReadPosition)) return std::nullopt;
      // Twelve lines and a rule per payee: with the six heading lines and four blank lines before
      // the second and third blocks, a full page takes 53 lines.
      print(summaryPartyLines(account, found->second) << SummaryRule);
      grand += found->second;
    }
    // Ends the page even after fewer than three payees, so the grand totals start on a fresh one.
    // With no payees, only the totals page is made.
    lines.newPage();
  }
  print(heading + QStringList{QString(), QString()} + summaryTotalLines(grand));
  return lines;
}

// The hourglass object lives until the summary has been composed. The date and the company name
// are taken at the moment of the call.
std::optional<ReportLines> composeWithholdingSummary(const std::vector<SummaryPayee>& payees) {
  Hourglass busy;
  return composeWithholdingSummary(payees, dateText(currentDate()), CompanyReadRecord.CompanyName);
}

} // namespace zenfo
