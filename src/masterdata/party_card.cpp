#include "masterdata/party_card.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/records/table.h"
#include "common/dates.h"
#include "common/due_date_dates.h"
#include "common/globals.h"
#include "common/numbers.h"
#include "common/work_session.h"
#include "platform/desktop.h"

namespace zenfo {

namespace {

// Where a due-date book the card could not read is reported.
constexpr int16_t DueDatesReadPosition = 1811;

const QLatin1Char blank(' ');

// A stored date as its column of ten shows it: blank where there is none, never "//".
QString shownDate(const QString& key) { return dueShownDate(key).leftJustified(10, blank); }

// The invoice number of a customer's due date read as a number: "00012" is 12, and a text that
// does not start with digits is 0.
QString customerInvoiceNumber(const QString& stored) {
  const QString trimmed = stored.trimmed();
  int digits = 0;
  while (digits < trimmed.size() && trimmed[digits].isDigit()) ++digits;
  const QString number = trimmed.left(digits);
  bool ok = false;
  const qlonglong value = number.toLongLong(&ok);
  return QString::number(ok ? value : 0);
}

} // namespace

QString dueDateLine(const DueDateRecord& due, PartyKind kind) {
  const bool customer = kind == PartyKind::Customer;
  const QString number = customer ? customerInvoiceNumber(due.InvoiceNumber).rightJustified(6, blank)
                                  : due.InvoiceNumber.rightJustified(16, blank);
  const QString amount = formatNumber(Currency::fromDouble(due.DueAmount), u"###,###,##0.00").rightJustified(14, blank);
  const QString paid = duePaymentShownDate(due.PaymentDate).leftJustified(10, blank);
  return number + blank + shownDate(due.InvoiceDate) + blank + amount + blank + shownDate(due.DueDate) + blank + paid +
         QString(customer ? 2 : 4, blank) + due.PaymentKind;
}

PartyDueDates partyDueDates(const QString& partyKey, PartyKind kind, DueFilter filter) {
  const DueBook book = kind == PartyKind::Customer ? DueBook::Customers : DueBook::Suppliers;
  PartyDueDates result;
  WorkSession session;
  if (!session.useDueBook(book)) return result; // the open was reported
  const Table<DueDateRecord> dues = dueBookTable(book);
  constexpr auto partyDueIndex = Table<DueDateRecord>::on<&DueDateRecord::PartyDueKey>;

  // The party's due dates by due date: its five digits followed by the due date's eight.
  const isam::Status status =
      dues.scan(partyDueIndex, KeyRange::withPrefix(partyKey, DueDateKeyLength), Direction::Forward,
                [&](const Read<DueDateRecord>& read) {
                  const DueDateRecord& due = read.record();
                  if (due.PartyKey != partyKey) return true;
                  if ((filter == DueFilter::Open && !due.isOpen()) || (filter == DueFilter::Paid && due.isOpen()))
                    return true;
                  result.lines << dueDateLine(due, kind);
                  result.total += Currency::fromDouble(due.DueAmount);
                  return true;
                });
  // A failure (reported) lists nothing, rather than a total of part of the party's due dates.
  if (!readFinished(status, dues.archive(), DueDatesReadPosition)) return {};
  return result;
}

QUrl partyMailLink(const QString& email) { return mailtoUrl(email.left(PartyEmailLength), {}); }

} // namespace zenfo
