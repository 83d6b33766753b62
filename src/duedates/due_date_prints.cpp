#include "duedates/due_date_prints.h"

#include "common/archive_errors.h"
#include "common/dates.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/progress.h"
#include "common/report/report_pager.h"
#include "common/records/account_record.h"
#include "common/working_context.h"
#include "duedates/due_date_lines.h"

namespace zenfo {

namespace {

const QLatin1Char blank(' ');
const QString ScheduleProgressTitle = QStringLiteral("Stampa scadenzario");
// Where the party of a statement is reported when it could not be read.
constexpr int16_t PartyReadPosition = 1808;

QString pageNumberText(int page) { return QStringLiteral("Pag.  ") + QString::number(page); }

QString scheduleTitle(DueBook book, const QString& date, int page, int supplierGap) {
  return QStringLiteral("Data: ") + date + QString(10, blank) +
         (book == DueBook::Customers ? QStringLiteral("     SCADENZARIO CLIENTI           ") + QString(15, blank)
                                     : QStringLiteral("SCADENZARIO FORNITORI") + QString(supplierGap, blank)) +
         pageNumberText(page);
}

// The range printed: its start and end keys, both included.
struct DueRange {
  QString from;
  QString to;
};

DueRange rangeOf(const QString& startDate, const QString& endDate) { return {DateToKey(startDate), DateToKey(endDate)}; }

} // namespace

bool dueScheduleListed(DueScheduleFilter filter, const DueDateRecord& due) {
  switch (filter) {
  case DueScheduleFilter::Unpaid: return due.PaymentDate.isEmpty();
  case DueScheduleFilter::Paid: return !due.PaymentDate.isEmpty();
  case DueScheduleFilter::All: break;
  }
  return true;
}

QString dueScheduleRule(DueBook book) { return QString(book == DueBook::Customers ? 92 : 100, QChar(0x00AF)); }

QStringList dueScheduleHeadingLines(DueBook book, const QString& date, const QString& companyName, int page) {
  const QString title = scheduleTitle(book, date, page, 40);
  const QString heading =
      book == DueBook::Customers
          ? QStringLiteral(" N. e data fatt.   Cliente                              Importo  Scadenza   Data pag.   Tipo")
          : QStringLiteral(
                "N. fatt.         Data fatt.  Fornitore                            Importo  Scadenza   Data pag.  Tipo");
  return {dueScheduleRule(book), title, companyName, dueScheduleRule(book), heading};
}

QString dueScheduleLine(DueBook book, const DueDateRecord& due, const QString& partyName) {
  const bool customers = book == DueBook::Customers;
  QString line = customers ? dueColumn(dueCustomerNumber(due.InvoiceNumber), 6) : dueColumn(due.InvoiceNumber, 16);
  line += blank + dueColumn(dueShownDate(due.InvoiceDate), 10) + QString(2, blank) + dueColumn(partyName, 30);
  line += dueAmountColumn(due.DueAmount, 14) + QString(2, blank) + dueColumn(dueShownDate(due.DueDate), 10);
  line += blank + dueColumn(dueShownDate(due.PaymentDate), 10) + QString(customers ? 3 : 2, blank) + due.PaymentKind;
  return line;
}

QString dueScheduleTotalLine(Currency total) {
  return QStringLiteral("Totale importo: ") + dueAmountColumn(total, 0);
}

std::optional<ReportLines> composeDueSchedule(DueBook book, DueScheduleFilter filter, const QString& startDate,
                                              const QString& endDate) {
  const Hourglass busy;
  Progress progress(ScheduleProgressTitle);
  ReportLines lines;
  const QString date = currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  const QString companyName = CompanyReadRecord.CompanyName;
  ReportPager pager(lines, [&](int page) { return dueScheduleHeadingLines(book, date, companyName, page); },
                    dueScheduleRule(book));
  pager.begin();
  Currency total;
  // The range read stops at the end key; the lines and pages are those of a walk of the whole
  // index that passes over the later due dates.
  const DueRange range = rangeOf(startDate, endDate);
  const int16_t status = walkDueDates(book, range.from, range.to,
                                      [&](const Read<DueDateRecord>& read, const QString& name) {
                                        if (dueScheduleListed(filter, read.record())) {
                                          pager.printLine(dueScheduleLine(book, read.record(), name));
                                          total += Currency::fromDouble(read.record().DueAmount);
                                        }
                                        return progress.step();
                                      });
  // A book not read to the end (reported) prints no total of part of it.
  if (progress.cancelled() || status != isam::Ok) return std::nullopt;
  pager.finish();
  pager.printUncountedLine(dueScheduleTotalLine(total));
  return lines;
}

QString dueStatementRule() { return QString(87, QChar(0x00AF)); }

QStringList dueStatementHeadingLines(DueBook book, const QString& date, const QString& companyName,
                                     const QString& partyName, int page) {
  const bool customers = book == DueBook::Customers;
  const QString title =
      page == 1 ? QStringLiteral("Data: ") + date + QString(10, blank) +
                      (customers ? QStringLiteral("CLIENTE: ") : QStringLiteral("Fornitore: ")) + partyName
                : scheduleTitle(book, date, page, 20);
  const QString heading =
      customers ? QStringLiteral("N. e data fatt.             Dare         Avere  Scadenza    Data pag.    Tipo")
                : QStringLiteral(
                      "N. fatt.         Data fatt.           Dare         Avere  Scadenza    Data pag.    Tipo");
  return {dueStatementRule(), title, companyName, dueStatementRule(), heading};
}

QStringList dueStatementLines(DueBook book, const DueDateRecord& due) {
  const QString number = book == DueBook::Customers ? dueColumn(dueCustomerNumber(due.InvoiceNumber), 6)
                                                    : dueColumn(due.InvoiceNumber, 16);
  const QString document = number + blank + dueColumn(dueShownDate(due.InvoiceDate), 10) + blank;
  const QString dates = QString(2, blank) + dueColumn(dueShownDate(due.DueDate), 10) + QString(2, blank) +
                        dueColumn(dueShownDate(due.PaymentDate), 10) + QString(3, blank) + due.PaymentKind;
  const QString amount = dueAmountColumn(due.DueAmount, 14);
  const QString none(14, blank);
  QStringList lines{document + amount + none + dates};
  if (!due.PaymentDate.isEmpty()) lines << document + none + amount + dates;
  return lines;
}

QString dueStatementBalanceLine(Currency balance) {
  return !balance.isNegative() ? QStringLiteral("Totale a debito: ") + dueAmountColumn(balance, 0)
                      : QStringLiteral("Totale a credito: ") + dueAmountColumn(-balance, 0);
}

std::optional<ReportLines> composeDueStatement(DueBook book, const QString& partyName, const QString& startDate,
                                               const QString& endDate) {
  if (partyName.isEmpty()) return std::nullopt;
  const Hourglass busy;
  Progress progress(ScheduleProgressTitle);
  ReportLines lines;
  const Table<AccountRecord> chart = workingContext().table<AccountRecord>();
  const Read<AccountRecord> party = chart.findBy<&AccountRecord::AccountName>(partyName);
  // A party that could not be read is no party missing from the chart: no zero balance for it.
  if (party.status() != isam::Ok && party.status() != isam::NotFound &&
      !readFinished(party.status(), chart.archive(), PartyReadPosition))
    return std::nullopt;
  const QString date = currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  const QString companyName = CompanyReadRecord.CompanyName;
  ReportPager pager(
      lines, [&](int page) { return dueStatementHeadingLines(book, date, companyName, partyName, page); },
      dueStatementRule());
  pager.begin();
  Currency open;
  if (party) {
    // The party's own due dates in due-date order: its index of party and due date from the
    // start to the end of the range reads no other party's.
    const DueRange range = rangeOf(startDate, endDate);
    const int16_t status = walkDueDates(
        book, party.key + range.from, party.key + range.to,
        [&](const Read<DueDateRecord>& read, const QString&) {
          if (read.record().PartyKey != party.key) return progress.step();
          for (const QString& line : dueStatementLines(book, read.record())) pager.printLineWithoutCheck(line);
          if (read.record().PaymentDate.isEmpty()) open += Currency::fromDouble(read.record().DueAmount);
          pager.checkPage();
          return progress.step();
        },
        DueWalkOrder::ByPartyDue);
    if (progress.cancelled() || status != isam::Ok) return std::nullopt;
  }
  pager.finish();
  pager.printUncountedLine(dueStatementBalanceLine(open));
  return lines;
}

} // namespace zenfo
