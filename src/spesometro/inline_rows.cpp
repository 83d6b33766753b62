/*
 * Checks what was typed on three tabs and turns it into rows of the DF, FN and SE lists. Each
 * check stops at its first refusal, and the row functions test nothing again, so an entry has to
 * pass its check before its row is made.
 */
#include "spesometro/inline_rows.h"

#include "common/dates.h"
#include "spesometro/cell_makers.h"
#include "spesometro/working_list.h"

namespace zenfo {

namespace {

Outcome inlineRowsRefused(const char* message) { return Outcome::refusal(QString::fromUtf8(message), QString()).withoutBeep(); }
Outcome refusedDate(const QString& field) { return Outcome::refusal(QString(), QString(), field).withoutBeep(); }

// An untouched date field still holds its mask, so the mask counts as empty too.
bool isBlankDate(const QString& text) { return text.isEmpty() || text == QLatin1String("__/__/____"); }

// The ten first columns FN and SE share, after the row's own text.
QStringList partyCells(const NonResidentEntry& e) {
  return {e.address,  e.city, e.stateCode, e.surname, e.firstName, isBlankDate(e.birthDate) ? QString() : e.birthDate,
          e.birthTown, e.birthProvince, e.domicileStateCode};
}

} // namespace

// Text that is not an amount becomes zero, which checkResidentEntry() then refuses as a missing
// amount.
Currency residentAmount(const QString& amountText) {
  return Currency::fromText(amountText.trimmed()).value_or(Currency());
}

Outcome checkResidentEntry(const ResidentEntry& entry, const QString& dateField) {
  if (entry.fiscalCode.isEmpty()) return inlineRowsRefused("Non è stato inserito il codice fiscale");
  if (residentAmount(entry.amountText).isZero()) return inlineRowsRefused("Non è stato inserito l'importo");
  // The check works on a copy, so the row later takes the date as it stands in the entry.
  QString date = entry.date;
  if (!CheckDateInWorkYear(date)) return refusedDate(dateField);
  return Outcome::success();
}

Outcome checkNonResidentEntry(const NonResidentEntry& entry, const QString& dateField, const QString& birthDateField) {
  if (entry.taxable.isZero()) return inlineRowsRefused("Non è stato inserito l'imponibile");
  QString date = entry.date;
  if (!CheckDateInWorkYear(date)) return refusedDate(dateField);
  QString birth = entry.birthDate;
  // The birth date is optional, and it is held to the general range because it lies outside the
  // working year.
  if (!isBlankDate(birth) && !CheckDateInRange(birth)) return refusedDate(birthDateField);
  return Outcome::success();
}

WorkingRow residentRow(const ResidentEntry& e) {
  return makeRow(Quadro::DF, nameCellOrBlank(e.name), {e.fiscalCode, e.date, e.amountText, e.rental});
}

WorkingRow foreignSaleRow(const NonResidentEntry& e) {
  QStringList cells = partyCells(e);
  cells << e.date << e.number.trimmed() << plainNumber(e.taxable) << plainNumber(e.vat) << e.rental;
  return makeRow(Quadro::FN, nameCellOrBlank(e.companyName), cells);
}

WorkingRow foreignPurchaseRow(const NonResidentEntry& e) {
  QStringList cells = partyCells(e);
  // The VAT identifier goes between the shared cells and the date, where foreignSaleRow() has no
  // cell.
  cells << e.vatIdentifier << e.date << e.number.trimmed() << plainNumber(e.taxable) << plainNumber(e.vat);
  return makeRow(Quadro::SE, nameCellOrBlank(e.companyName), cells);
}

} // namespace zenfo
