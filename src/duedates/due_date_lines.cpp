#include "duedates/due_date_lines.h"

#include "common/archive_errors.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/lookups/name_cache.h"
#include "common/numbers.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "common/working_context.h"

#include <map>

namespace zenfo {

namespace {

const QLatin1Char dueDateLinesBlank(' ');
// Where a walk of a due-date book that did not finish is reported.
constexpr int16_t BookReadPosition = 1807;

} // namespace

QString dueShownDate(const QString& key) {
  const QString shown = DigitsToDate(KeyToDigits(key));
  // An empty stored date comes back as separators alone, and one filled with blanks as blanks
  // between them: neither is a date, and the column stays blank.
  return QString(shown).remove(QLatin1Char('/')).trimmed().isEmpty() ? QString() : shown;
}

QString duePaymentShownDate(const QString& key) {
  const QString shown = dueShownDate(key);
  return shown.section(QLatin1Char('/'), 0, 0).trimmed().toInt() == 0 ? QString() : shown;
}

QString dueColumn(const QString& text, int width) { return text.left(width).leftJustified(width, dueDateLinesBlank); }

QString dueCustomerNumber(const QString& stored) {
  bool numeric = false;
  const qlonglong value = stored.trimmed().toLongLong(&numeric);
  if (!numeric) return stored.trimmed();
  return value == 0 ? QString() : QString::number(value);
}

QString dueAmountColumn(Currency amount, int width) {
  return formatNumber(amount, u"###,###,##0.00").rightJustified(width, dueDateLinesBlank);
}

QString dueAmountColumn(double amount, int width) { return dueAmountColumn(Currency::fromDouble(amount), width); }

QString dueListLine(DueListKind list, DueBook book, const QString& key, const DueDateRecord& due, const QString& partyName) {
  const bool customers = book == DueBook::Customers;
  QString line = dueColumn(customers ? dueCustomerNumber(due.InvoiceNumber) : due.InvoiceNumber, 16);
  line += dueDateLinesBlank + dueColumn(dueShownDate(due.InvoiceDate), 10);
  if (list == DueListKind::Payment) {
    line += dueDateLinesBlank + dueAmountColumn(due.DueAmount, 14) + dueDateLinesBlank + dueColumn(dueShownDate(due.DueDate), 10);
    return line + QString(customers ? 9 : 7, dueDateLinesBlank) + key;
  }
  line += dueDateLinesBlank + dueColumn(partyName, 30);
  line += dueAmountColumn(due.DueAmount, 14);
  line += dueDateLinesBlank + dueColumn(dueShownDate(due.DueDate), 10);
  if (list == DueListKind::Schedule) return customers ? line : line + dueDateLinesBlank + due.PaymentKind;
  line += dueDateLinesBlank + dueColumn(duePaymentShownDate(due.PaymentDate), 10) + QString(customers ? 9 : 7, dueDateLinesBlank) + key;
  return line;
}

QString dueListLineKey(const QString& line) { return line.right(8); }

int16_t walkDueDates(DueBook book, const QString& fromKey, const std::optional<QString>& toKey,
                     const std::function<bool(const Read<DueDateRecord>&, const QString&)>& take, DueWalkOrder order) {
  WorkSession session;
  if (!session.useDueBook(book)) return session.openStatus(); // the open was reported
  // A party's name read once per list; one that cannot be read ends the list.
  NameCache<AccountRecord, &AccountRecord::AccountName> names(workingContext().table<AccountRecord>(), BookReadPosition);
  const auto index = order == DueWalkOrder::ByPartyDue ? Table<DueDateRecord>::on<&DueDateRecord::PartyDueKey>
                                                       : Table<DueDateRecord>::on<&DueDateRecord::DueDate>;
  const Table<DueDateRecord> dues = dueBookTable(book);
  const int16_t status = dues.scan(index, KeyText(fromKey), toKey ? std::optional<KeyText>(KeyText(*toKey)) : std::nullopt,
                                 Direction::Forward, [&](const Read<DueDateRecord>& read) {
                                   const std::optional<QString> name = names(read.record().PartyKey);
                                   return name && take(read, *name);
                                 });
  ReportArchiveError(status, OpRead, dues.archive(), BookReadPosition);
  return names.failed() ? names.status() : status;
}

std::vector<DueListEntry> dueDatesForChange(DueBook book, const QString& fromKey, int maxLines) {
  std::vector<DueListEntry> entries;
  const int16_t status = walkDueDates(book, fromKey, std::nullopt, [&](const Read<DueDateRecord>& read, const QString& name) {
    entries.push_back({read.key, read.record(), dueListLine(DueListKind::Change, book, read.key, read.record(), name)});
    return int(entries.size()) < maxLines;
  });
  return status == isam::Ok ? entries : std::vector<DueListEntry>();
}

std::vector<DueListEntry> openDueDatesOfParty(DueBook book, const QString& partyKey, Currency& total) {
  std::vector<DueListEntry> entries;
  total = Currency();
  // The index holds the party's five digits and the due date's eight: all digits, compared as
  // numbers, so both ends carry all thirteen.
  const int16_t status = walkDueDates(
      book, partyKey + QStringLiteral("00000000"), partyKey + QStringLiteral("99999999"),
      [&](const Read<DueDateRecord>& read, const QString&) {
        if (!read.record().PaymentDate.isEmpty() || read.record().PartyKey != partyKey) return true;
        entries.push_back({read.key, read.record(), dueListLine(DueListKind::Payment, book, read.key, read.record(), {})});
        total += Currency::fromDouble(read.record().DueAmount);
        return true;
      },
      DueWalkOrder::ByPartyDue);
  if (status == isam::Ok) return entries;
  total = Currency();
  return {};
}

std::vector<DueListEntry> scheduleDueDates(ScheduleKind kind, const QString& fromKey, int maxCounted) {
  const DueBook book = kind == ScheduleKind::Suppliers ? DueBook::Suppliers : DueBook::Customers;
  auto qualifies = [kind](const DueDateRecord& due) {
    if (!due.PaymentDate.trimmed().isEmpty()) return false;
    if (kind == ScheduleKind::CustomerRemittances) return due.PaymentKind == QLatin1String("rd");
    if (kind == ScheduleKind::CustomerReceipts) return due.PaymentKind == QLatin1String("rb");
    return true;
  };
  std::vector<DueListEntry> entries;
  bool first = true;
  int counted = 0;
  const int16_t status = walkDueDates(book, fromKey, std::nullopt, [&](const Read<DueDateRecord>& read, const QString& name) {
    // The first due date of the start day itself is the one the list starts at, not counted.
    const bool leading = first && read.record().DueDate == fromKey;
    first = false;
    if (!qualifies(read.record())) return true;
    entries.push_back({read.key, read.record(), dueListLine(DueListKind::Schedule, book, read.key, read.record(), name)});
    return leading || ++counted < maxCounted;
  });
  return status == isam::Ok ? entries : std::vector<DueListEntry>();
}

} // namespace zenfo
