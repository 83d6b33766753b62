#include "duedates/due_date_lines.h"

#include "common/currency.h"
#include "common/dates.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/numbers.h"
#include "common/records/table.h"

#include <map>

namespace zenfo {

namespace {

const QLatin1Char blank(' ');

QString shownDate(const QString& key) {
  const QString shown = DigitsToDate(KeyToDigits(key));
  // An empty stored date comes back as separators alone.
  return shown.count(QLatin1Char('/')) == shown.size() ? QString() : shown;
}

QString column(const QString& text, int width) { return text.left(width).leftJustified(width, blank); }

// "######": the stored five digits without their leading zeros, nothing for 0.
QString customerNumber(const QString& stored) {
  bool numeric = false;
  const qlonglong value = stored.trimmed().toLongLong(&numeric);
  if (!numeric) return stored.trimmed();
  return value == 0 ? QString() : QString::number(value);
}

} // namespace

QString dueListLine(DueListKind list, DueBook book, const QString& key, const DueDateRecord& due, const QString& partyName) {
  const bool customers = book == DueBook::Customers;
  QString line = column(customers ? customerNumber(due.InvoiceNumber) : due.InvoiceNumber, 16);
  line += blank + column(shownDate(due.InvoiceDate), 10) + blank + column(partyName, 30);
  line += formatNumber(Currency::fromDouble(due.DueAmount), u"###,###,##0.00").rightJustified(14, blank);
  line += blank + column(shownDate(due.DueDate), 10);
  if (list == DueListKind::Schedule) return customers ? line : line + blank + due.PaymentKind;
  line += blank + column(shownDate(due.PaymentDate), 10) + QString(customers ? 9 : 7, blank) + key;
  return line;
}

QString dueListLineKey(const QString& line) { return line.right(8); }

namespace {

// Walks `book` on its due-date index from `fromKey`, handing each record with its party's name
// to `take` until it returns false. The book is opened and closed here; 0, or the failed open or
// read.
template <typename Take>
int16_t walkDueDates(DueBook book, const QString& fromKey, Take take) {
  const bool customers = book == DueBook::Customers;
  if (customers)
    OpenCustomerDueFile();
  else
    OpenSupplierDueFile();
  const int32_t handle = customers ? CustomerDueFile : SupplierDueFile;
  int16_t status = IsamStatus;
  if (handle != 0) {
    const Table<AccountRecord> accounts("pc", AccountFile);
    std::map<QString, QString> names; // a party's name read once per list
    const Table<DueDateRecord> dues(customers ? "sd" : "sf", handle);
    status = dues.scan(Table<DueDateRecord>::on<&DueDateRecord::DueDate>, KeyText(fromKey), std::nullopt,
                       Direction::Forward, [&](const Read<DueDateRecord>& read) {
                         auto name = names.find(read.record.PartyKey);
                         if (name == names.end()) {
                           const Read<AccountRecord> party = accounts.find(read.record.PartyKey);
                           name = names.emplace(read.record.PartyKey, party ? party.record.AccountName : QString()).first;
                         }
                         return take(read, name->second);
                       });
  }
  if (customers)
    CloseCustomerDueFile();
  else
    CloseSupplierDueFile();
  return status;
}

} // namespace

std::vector<DueListEntry> dueDatesForChange(DueBook book, const QString& fromKey, int maxLines, int16_t& status) {
  std::vector<DueListEntry> entries;
  status = walkDueDates(book, fromKey, [&](const Read<DueDateRecord>& read, const QString& name) {
    entries.push_back({read.key, read.record, dueListLine(DueListKind::Change, book, read.key, read.record, name)});
    return int(entries.size()) < maxLines;
  });
  return entries;
}

std::vector<DueListEntry> scheduleDueDates(ScheduleKind kind, const QString& fromKey, int maxCounted, int16_t& status) {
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
  status = walkDueDates(book, fromKey, [&](const Read<DueDateRecord>& read, const QString& name) {
    // The first due date of the start day itself is the one the list starts at, not counted.
    const bool leading = first && read.record.DueDate == fromKey;
    first = false;
    if (!qualifies(read.record)) return true;
    entries.push_back({read.key, read.record, dueListLine(DueListKind::Schedule, book, read.key, read.record, name)});
    return leading || ++counted < maxCounted;
  });
  return entries;
}

} // namespace zenfo
