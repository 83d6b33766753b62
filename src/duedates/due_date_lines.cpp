/*
 * Builds the fixed-width lines of the due-date lists and reads the books that fill them. One
 * shared walk opens the book, finds the party's name for each record and hands both to a callback;
 * each list puts its own choice of records and its own stopping rule into that callback and has
 * the line composed by the shared builder. The schedule and the change list run by due date, the
 * payment list by party and due date. When a walk ends in an error, the entries gathered so far
 * are dropped and the list comes back empty.
 */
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

QString dueColumn(const QString& text, int width) { return text.left(width).leftJustified(width, dueDateLinesBlank); }

// "00123" shows as "123" and "00000" as nothing; text that is not a number is shown as stored,
// without its outer blanks.
QString dueCustomerNumber(const QString& stored) {
  bool numeric = false;
  const qlonglong value = stored.trimmed().toLongLong(&numeric);
  if (!numeric) return stored.trimmed();
  return value == 0 ? QString() : QString::number(value);
}

QString dueAmountColumn(Currency amount, int width) {
  // The pattern fills 14 characters at most for amounts up to 999,999,999.00, the width the lists
  // use; the justification only adds blanks and cuts nothing.
  return formatNumber(amount, u"###,###,##0.00").rightJustified(width, dueDateLinesBlank);
}

QString dueAmountColumn(double amount, int width) { return dueAmountColumn(Currency::fromDouble(amount), width); }

QString dueListLine(DueListKind list, DueBook book, const QString& key, const DueDateRecord& due, const QString& partyName) {
  const bool customers = book == DueBook::Customers;
  QString line = dueColumn(customers ? dueCustomerNumber(due.InvoiceNumber) : due.InvoiceNumber, 16);
  line += dueDateLinesBlank + dueColumn(dueShownDate(due.InvoiceDate), 10);
  if (list == DueListKind::Payment) {
    line += dueDateLinesBlank + dueAmountColumn(due.DueAmount, 14) + dueDateLinesBlank + dueColumn(dueShownDate(due.DueDate), 10);
    // The columns so far take 53 characters when the amount fits its 14, so 9 or 7 blanks and a
    // key of eight characters give 70 or 68.
    return line + QString(customers ? 9 : 7, dueDateLinesBlank) + key;
  }
  line += dueDateLinesBlank + dueColumn(partyName, 30);
  // No blank is added before this column, unlike in the payment line: the amount's 14 characters
  // begin right after the name's 30.
  line += dueAmountColumn(due.DueAmount, 14);
  line += dueDateLinesBlank + dueColumn(dueShownDate(due.DueDate), 10);
  if (list == DueListKind::Schedule) return customers ? line : line + dueDateLinesBlank + due.PaymentKind;
  line += dueDateLinesBlank + dueColumn(duePaymentShownDate(due.PaymentDate), 10) + QString(customers ? 9 : 7, dueDateLinesBlank) + key;
  return line;
}

// Holds for the change and payment lines, which end with the key; a schedule line carries none.
QString dueListLineKey(const QString& line) { return line.right(8); }

isam::Status walkDueDates(DueBook book, const KeyRange& range, const std::function<bool(const Read<DueDateRecord>&, const QString&)>& take, DueWalkOrder order) {
  WorkSession session;
  if (!session.useDueBook(book)) return session.openStatus(); // the open was reported
  // A party's name read once per list; one that cannot be read ends the list.
  NameCache<AccountRecord, &AccountRecord::AccountName> names(workingContext().table<AccountRecord>(), BookReadPosition);
  // The range passed in must suit the index chosen here: plain due dates for one, a party key
  // followed by a due date for the other.
  const auto index = order == DueWalkOrder::ByPartyDue ? Table<DueDateRecord>::on<&DueDateRecord::PartyDueKey>
                                                       : Table<DueDateRecord>::on<&DueDateRecord::DueDate>;
  const Table<DueDateRecord> dues = dueBookTable(book);
  const isam::Status status = dues.scan(index, range, Direction::Forward, [&](const Read<DueDateRecord>& read) {
                                   const std::optional<QString> name = names(read.record().PartyKey);
                                   // A name that could not be read stops the scan just as a
                                   // callback returning false does.
                                   return name && take(read, *name);
                                 });
  ReportArchiveError(status, OpRead, dues.archive(), BookReadPosition);
  // To the scan, a failed name looks like a callback that asked to stop, so its own status does
  // not tell of the failure; the name's status therefore goes first.
  return names.failed() ? names.status() : status;
}

std::vector<DueListEntry> dueDatesForChange(DueBook book, const QString& fromKey, int maxFollowing) {
  std::vector<DueListEntry> entries;
  bool leading = false;
  const KeyRange range = KeyRange::between(KeyText(fromKey), std::nullopt);
  const isam::Status status = walkDueDates(book, range, [&](const Read<DueDateRecord>& read, const QString& name) {
    // A due date of the start day itself is the one the list starts at, not one that follows.
    if (entries.empty()) leading = read.record().DueDate == fromKey;
    entries.push_back({read.key, read.record(), dueListLine(DueListKind::Change, book, read.key, read.record(), name)});
    // With maxFollowing 2, the list stops at three entries when the first falls on the start day,
    // and at two otherwise. Further due dates of that same day count as following.
    return int(entries.size()) - (leading ? 1 : 0) < maxFollowing;
  });
  return status == isam::Ok ? entries : std::vector<DueListEntry>();
}

std::vector<DueListEntry> openDueDatesOfParty(DueBook book, const QString& partyKey, Currency& total) {
  std::vector<DueListEntry> entries;
  // Cleared at the start so that an earlier value in the caller's variable is not added to, and
  // again after a failed walk, which may have summed part of the book.
  total = Currency();
  const isam::Status status = walkDueDates(
      book, KeyRange::withPrefix(partyKey, DueDateKeyLength),
      [&](const Read<DueDateRecord>& read, const QString&) {
        // The record's own party must match exactly as well as lie in the range; records passed
        // over return true so that the walk goes on.
        if (!read.record().isOpen() || read.record().PartyKey != partyKey) return true;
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
    if (!due.isOpen()) return false;
    if (kind == ScheduleKind::CustomerRemittances) return due.PaymentKind == QLatin1String("rd");
    if (kind == ScheduleKind::CustomerReceipts) return due.PaymentKind == QLatin1String("rb");
    return true;
  };
  std::vector<DueListEntry> entries;
  bool first = true;
  int counted = 0;
  const KeyRange range = KeyRange::between(KeyText(fromKey), std::nullopt);
  const isam::Status status = walkDueDates(book, range, [&](const Read<DueDateRecord>& read, const QString& name) {
    // The first due date of the start day itself is the one the list starts at, not counted.
    const bool leading = first && read.record().DueDate == fromKey;
    // Cleared before the filter, so only the first record walked can be the leading one, even if
    // it is then passed over as paid or of the other kind.
    first = false;
    if (!qualifies(read.record())) return true;
    entries.push_back({read.key, read.record(), dueListLine(DueListKind::Schedule, book, read.key, read.record(), name)});
    // A leading entry skips the increment. With maxCounted 3 the walk stops after the third
    // counted entry, which is already in the list: four entries with a leading one, three without.
    return leading || ++counted < maxCounted;
  });
  return status == isam::Ok ? entries : std::vector<DueListEntry>();
}

} // namespace zenfo
