/*
 * Turns a due date typed by hand into a stored record of the customers' or the suppliers' book.
 * The field checks run first and stop at the first that fails, then the party's name is looked up
 * in the chart, and the book is opened only once the record is complete. The look-up that gives
 * the party's key can also be called on its own, so a name is judged alike in both places.
 */
#include "duedates/due_date_entry.h"

#include "common/lookups/name_index.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/due_date_generation.h"
#include "common/globals.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "common/working_context.h"

namespace zenfo {

namespace {

// Where the party's look-up that could not be read is reported.
constexpr int16_t DuePartyLookupPosition = 1812;

bool dateMissing(const QString& text) {
  return text.trimmed().isEmpty() || text == YearDateMask || text == QLatin1String("__/__/____");
}

} // namespace

// The caller's key is written only when the party is found; otherwise it keeps what it held.
Lookup dueDateParty(const QString& name, bool customers, QString& key) {
  // In any letter case, as the name field takes it.
  ChartEntry party;
  const NameKind kind = customers ? NameKind::Customer : NameKind::SupplierOrAgent;
  if (const Lookup found = findChartNameAnyCase(name, kind, DuePartyLookupPosition, party); found != Lookup::Found)
    return found;
  key = party.key;
  return Lookup::Found;
}

Outcome registerDueDate(const DueDateEntry& entry) {
  // The field takes digits only; an empty one is the number 0.
  const QString digits = entry.customerNumber.trimmed();
  // Stays false for an empty field too, which is why the test below also asks whether there were
  // digits at all.
  bool numeric = false;
  const qlonglong customerNumber = digits.isEmpty() ? 0 : digits.toLongLong(&numeric);
  // The number is tested for customers only. "123456" or "12a" beeps here, while an empty field
  // passes as 0 and gets its own message further down, after the check on the party's name.
  if (entry.customers && ((!digits.isEmpty() && !numeric) || customerNumber > 99999 || customerNumber < 0))
    return Outcome::beepOnly(QStringLiteral("Text2"));
  if (entry.partyName.isEmpty())
    return Outcome::refusal(QStringLiteral("NON E' STATO INSERITO IL CLIENTE"), ErrorTitle, QStringLiteral("text1"));
  if (entry.customers && customerNumber == 0)
    return Outcome::refusal(QStringLiteral("NON E' STATO INSERITO IL NUMERO DELLA FATTURA"), ErrorTitle, QStringLiteral("Text2"));
  if (dateMissing(entry.invoiceDate))
    return Outcome::refusal(QStringLiteral("NON E' STATA INSERITA LA DATA DELLA FATTURA"), ErrorTitle, QStringLiteral("text3"));
  if (entry.amount.isZero())
    return Outcome::refusal(QStringLiteral("NON E' STATO INSERITO L'IMPORTO"), ErrorTitle, QStringLiteral("Text4"));
  if (dateMissing(entry.dueDate))
    return Outcome::refusal(QStringLiteral("NON E' STATA INSERITA LA DATA DELLA SCADENZA"), ErrorTitle, QStringLiteral("Text5"));
  QString partyKey;
  switch (dueDateParty(entry.partyName, entry.customers, partyKey)) {
    case Lookup::Found: break;
    case Lookup::NotFound: return Outcome::beepOnly(QStringLiteral("text1"));
    case Lookup::Failed: return Outcome::failure();
  }

  DueDateRecord due; // from a cleared image: nothing of an earlier record
  // 123 is stored as "00123"; the limit of 99999 above keeps each number within these five digits.
  due.InvoiceNumber = entry.customers ? QStringLiteral("%1").arg(customerNumber, 5, 10, QLatin1Char('0')) : entry.supplierNumber;
  due.InvoiceDate = DateToKey(entry.invoiceDate);
  due.PartyKey = partyKey;
  due.DueAmount = entry.amount.toDouble();
  due.DueDate = DateToKey(entry.dueDate);
  due.PartyDueKey = partyKey + due.DueDate;
  due.PaymentKind = entry.directRemittance ? QStringLiteral("rd") : QStringLiteral("rb");

  const DueBook book = entry.customers ? DueBook::Customers : DueBook::Suppliers;
  const DueInsertPositions at = entry.customers ? DueInsertPositions{1137, 1138, 1139} : DueInsertPositions{1143, 1144, 1145};
  std::optional<QString> key;
  {
    // The session lives only in this block, so it has ended before the outcome is built. The key
    // stays empty when the book did not open or the insert failed, and both end as a failure.
    WorkSession session;
    if (session.useDueBook(book)) key = insertDueDate(book, due, at);
  }
  if (!key) return Outcome::failure();
  return Outcome::success(*key);
}

} // namespace zenfo
