#include "reports/account_card.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/lookups/name_cache.h"
#include "common/numbers.h"
#include "common/records/table.h"
#include "common/report/report_pager.h"
#include "common/work_session.h"
#include "common/working_context.h"

#include <algorithm>

namespace zenfo {

namespace {

enum JournalRank { Purchases = 0, Sales = 1, Receipts = 2 };
// Where a journal the card could not read whole is reported.
constexpr int16_t CardJournalReadPosition = 2111;

// The account's lines of one journal, read through its account index, kept when their date lies
// in the range. `describe` fills what differs from journal to journal. False when the journal
// could not be read whole (reported).
template <typename R, typename Describe>
bool gatherJournal(const CardRequest& request, std::vector<CardLine>& lines, Describe describe) {
  // A journal that did not open (reported by its open) is a journal not read: the card would
  // lack its lines. One a window has open is read there and left open.
  WorkSession session;
  if (!session.useShared<R>()) return false;
  const QString from = DateToKey(request.from);
  const QString to = DateToKey(request.to);
  const Table<R> journal = workingContext().tableAsOpen<R>();
  const isam::Status status = journal.scan(Table<R>::template on<&R::AccountKey>, request.accountKey, request.accountKey, Direction::Forward,
               [&](const Read<R>& read) {
                 CardLine line;
                 describe(read, line);
                 if (line.LineDateKey < from || line.LineDateKey > to) return true;
                 line.LineAmount =
                     Currency::fromDouble(read.record().TaxableAmount) + Currency::fromDouble(read.record().OtherAmount);
                 lines.push_back(std::move(line));
                 return true;
               });
  return readFinished(status, journal.archive(), CardJournalReadPosition);
}

} // namespace

std::optional<std::vector<CardLine>> gatherCardLines(const CardRequest& request) {
  std::vector<CardLine> lines;
  // Each party's name read once: blank for a party the chart lacks. One that cannot be read
  // (reported) leaves the card without lines, as a journal that cannot be read does; the blank
  // it gives meanwhile goes nowhere.
  NameCache<AccountRecord, &AccountRecord::AccountName> names(workingContext().table<AccountRecord>(),
                                                              CardJournalReadPosition);
  auto partyName = [&names](const QString& key) { return names(key).value_or(QString()); };

  // A journal not read whole (reported) leaves the card without a total of part of it.
  if (!gatherJournal<PurchaseJournalRecord>(request, lines,
                                       [&](const Read<PurchaseJournalRecord>& read, CardLine& line) {
                                         const PurchaseJournalRecord& r = read.record();
                                         line.LineDateKey = DateToKey(r.RegistrationDate);
                                         line.LineProtocol = r.ProtocolNumber;
                                         line.LineDocumentDate = r.DocumentDate;
                                         line.LineDocumentNumber = r.DocumentNumber;
                                         line.LineDescription = r.PartyKey.isEmpty() ? r.Causale : partyName(r.PartyKey);
                                         line.journalRank = Purchases;
                                         line.indexOrder = r.DateProtocolKey + QChar(0) + read.key;
                                       }) ||
      names.failed())
    return std::nullopt;
  if (!gatherJournal<SalesJournalRecord>(request, lines,
                                    [&](const Read<SalesJournalRecord>& read, CardLine& line) {
                                      const SalesJournalRecord& r = read.record();
                                      line.LineDateKey = DateToKey(r.RegistrationDate);
                                      line.LineDocumentDate = r.DocumentDate;
                                      line.LineDocumentNumber = r.DocumentNumber;
                                      line.LineDescription = r.PartyKey.isEmpty() ? r.Description : partyName(r.PartyKey);
                                      line.journalRank = Sales;
                                      line.indexOrder = r.DateNumberKey + QChar(0) + read.key;
                                    }) ||
      names.failed())
    return std::nullopt;
  if (!gatherJournal<ReceiptsJournalRecord>(request, lines,
                                       [&](const Read<ReceiptsJournalRecord>& read, CardLine& line) {
                                         const ReceiptsJournalRecord& r = read.record();
                                         line.LineDateKey = r.RegistrationDateKey;
                                         line.LineDescription = r.Description;
                                         line.journalRank = Receipts;
                                         line.indexOrder = r.RegistrationDateKey + QChar(0) + read.key;
                                       }))
    return std::nullopt;

  // Read by account, each journal's lines come in key order; the card wants each journal's
  // date-index order, so they are put in it here, before the sort by date merges the journals.
  std::stable_sort(lines.begin(), lines.end(), [](const CardLine& a, const CardLine& b) {
    return a.journalRank != b.journalRank ? a.journalRank < b.journalRank : a.indexOrder < b.indexOrder;
  });
  return lines;
}

void SortCardLines(std::vector<CardLine>& lines) {
  std::stable_sort(lines.begin(), lines.end(),
                   [](const CardLine& a, const CardLine& b) { return a.LineDateKey < b.LineDateKey; });
}

QString cardRuleLine() { return QString(95, QChar(0x00AF)); }

QStringList cardHeadingLines(const QString& date, const QString& accountName, const QString& companyName) {
  return {cardRuleLine(),
          QStringLiteral("Data: ") + date + QString(26, u' ') + QStringLiteral("SCHEDA CONTABILE: ") + accountName,
          companyName, cardRuleLine(),
          QStringLiteral("Data reg.   Prot. Data doc.  Num.             Descrizione                          Importo")};
}

QString cardLineText(const CardLine& line) {
  const QString protocol = line.LineProtocol.isEmpty() ? QString() : formatText(line.LineProtocol, u"######");
  return keyToDateText(line.LineDateKey) + u' ' + protocol.rightJustified(6) + u' ' +
         line.LineDocumentDate.left(10).leftJustified(10) + u' ' + line.LineDocumentNumber.left(16).leftJustified(16) +
         u' ' + line.LineDescription.left(31).leftJustified(31) +
         formatNumber(line.LineAmount, u"##,###,##0.00").rightJustified(13);
}

QString cardTotalLine(Currency total) { return QStringLiteral("Totale: ") + formatNumber(total, u"###,###,##0.00"); }

std::optional<ReportLines> composeAccountCard(const CardPrint& print) {
  Hourglass hourglass;
  std::optional<std::vector<CardLine>> gathered = gatherCardLines(print.request);
  if (!gathered) return std::nullopt;
  std::vector<CardLine>& lines = *gathered;
  SortCardLines(lines);
  hourglass.restore();

  const QStringList heading =
      cardHeadingLines(currentDate().toString(QStringLiteral("dd/MM/yyyy")), print.accountName, CompanyReadRecord.CompanyName);
  ReportLines printed;
  ReportPager pager(printed, [&](int) { return heading; }, cardRuleLine());
  pager.begin();
  Currency total;
  for (const CardLine& line : lines) {
    pager.printLine(cardLineText(line));
    total += line.LineAmount;
  }
  pager.printLineWithoutCheck(QString());
  pager.printLineWithoutCheck(cardTotalLine(total));
  return printed;
}

} // namespace zenfo
