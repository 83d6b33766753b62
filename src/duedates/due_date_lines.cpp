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

std::vector<DueListEntry> dueDatesForChange(DueBook book, const QString& fromKey, int maxLines, int16_t& status) {
  const bool customers = book == DueBook::Customers;
  if (customers)
    OpenCustomerDueFile();
  else
    OpenSupplierDueFile();
  const int32_t handle = customers ? CustomerDueFile : SupplierDueFile;
  std::vector<DueListEntry> entries;
  status = IsamStatus;
  if (handle != 0) {
    const Table<AccountRecord> accounts("pc", AccountFile);
    std::map<QString, QString> names; // a party's name read once per fill
    const Table<DueDateRecord> dues(customers ? "sd" : "sf", handle);
    status = dues.scan(Table<DueDateRecord>::on<&DueDateRecord::DueDate>, KeyText(fromKey), std::nullopt,
                       Direction::Forward, [&](const Read<DueDateRecord>& read) {
                         auto name = names.find(read.record.PartyKey);
                         if (name == names.end()) {
                           const Read<AccountRecord> party = accounts.find(read.record.PartyKey);
                           name = names.emplace(read.record.PartyKey, party ? party.record.AccountName : QString()).first;
                         }
                         entries.push_back({read.key, read.record,
                                            dueListLine(DueListKind::Change, book, read.key, read.record, name->second)});
                         return int(entries.size()) < maxLines;
                       });
  }
  if (customers)
    CloseCustomerDueFile();
  else
    CloseSupplierDueFile();
  return entries;
}

} // namespace zenfo
