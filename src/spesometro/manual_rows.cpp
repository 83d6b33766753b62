/*
 * Holds the rules behind the manual-entry dialogs. checkPartyName() finds the typed name in the
 * chart and returns the numbers and key that the dialog keeps as its HeldParty; the entry checks
 * then decide whether the row may be added, and the row functions lay out the cells. The entry
 * checks look at the name and not at the held party, so an accepted name has to come first.
 */
#include "spesometro/manual_rows.h"

#include "common/lookups/look_up.h"
#include "common/dates.h"
#include "common/data_file_images.h"
#include "common/lookups/name_index.h"
#include "spesometro/cell_makers.h"
#include "spesometro/working_list.h"

namespace zenfo {

namespace {

// Where a party's look-up in the chart that could not be read is reported.
constexpr int16_t ManualPartyLookupPosition = 2901;

Outcome refused(const QString& message) { return Outcome::refusal(message, QString()).withoutBeep(); }

// The date check has beeped and shown its message; the focus goes to the date.
Outcome manualRowsRefusedDate() { return Outcome::refusal(QString(), QString(), ManualDateField).withoutBeep(); }

// An entry is refused when both amounts are zero; a taxable amount of 0 with a VAT of 22 passes.
bool bothZero(Currency taxable, Currency vat) { return taxable.isZero() && vat.isZero(); }

// "P.IVA" and "C.F.": the fiscal code only for a customer without VAT number.
QStringList customerNumbers(const HeldParty& party) {
  // There are two cells in either case, so the columns after them keep their place. A plain
  // isEmpty() is enough because checkPartyName() stores a blank VAT number as an empty text.
  return {party.vatNumber, party.vatNumber.isEmpty() ? party.fiscalCode : QString()};
}

// The order of the tests decides which message a faulty entry gets first. For a note, `invoice` is
// false and the mark of VAT not shown is ignored.
Outcome checkIssued(const IssuedEntry& entry, bool invoice) {
  if (entry.name.trimmed().isEmpty()) return refused(NoNameMessage);
  if (bothZero(entry.taxable, entry.vat)) return refused(NoAmountsMessage);
  QString date = entry.date;
  if (!CheckDateInRange(date)) return manualRowsRefusedDate();
  if (invoice && entry.vatNotShown && !entry.vat.isZero()) return refused(NotShownWithVatMessage);
  return Outcome::success();
}

Outcome checkReceived(const ReceivedEntry& entry, bool invoice) {
  // A summary invoice may go without a name; a note needs one even if `summary` is set.
  if ((!invoice || !entry.summary) && entry.name.trimmed().isEmpty()) return refused(NoNameMessage);
  if (bothZero(entry.taxable, entry.vat)) return refused(NoAmountsMessage);
  QString date = entry.date;
  // A received document must be dated in the working year, while checkIssued() applies the general
  // range.
  if (!CheckDateInWorkYear(date)) return manualRowsRefusedDate();
  if (invoice && entry.selfInvoice && entry.reverseCharge) return refused(ReverseAndSelfMessage);
  if (invoice && entry.vatNotShown && !entry.vat.isZero()) return refused(NotShownWithVatMessage);
  return Outcome::success();
}

} // namespace

PartyNameCheck checkPartyName(const QString& name, bool customer) {
  PartyNameCheck check;
  // No name gives Empty, the default result, without reading the chart.
  if (name.isEmpty()) return check;
  // Typed in other letters or with blanks around it, the name is still the party's.
  ChartEntry party;
  switch (findChartNameAnyCase(name, customer ? NameKind::Customer : NameKind::Supplier, ManualPartyLookupPosition,
                               party)) {
    // A failed read is kept apart from NotOfKind, so that a name is not refused because of an
    // archive error.
    case Lookup::Failed: check.result = PartyNameCheck::Unread; return check;
    case Lookup::NotFound: check.result = PartyNameCheck::NotOfKind; return check;
    case Lookup::Found: break;
  }
  const QString vat = party.record.VatNumber;
  const QString fiscalCode = party.record.FiscalCode;
  const bool noVat = vat.trimmed().isEmpty();
  // Either number will do for a customer, so both must be blank to refuse one; for a supplier a
  // blank VAT number is enough.
  if (customer && noVat && fiscalCode.trimmed().isEmpty()) {
    check.result = PartyNameCheck::NoNumbers;
    check.message = QString::fromUtf8("Il nominativo inserito non ha la p.iva e il c.f. registrati");
    return check;
  }
  if (!customer && noVat) {
    check.result = PartyNameCheck::NoNumbers;
    check.message = QString::fromUtf8("Il nominativo inserito non ha la p.iva registrata");
    return check;
  }
  check.result = PartyNameCheck::Accepted;
  // A blank VAT number becomes empty here, which customerNumbers() relies on. A supplier's fiscal
  // code is left out.
  check.party = {noVat ? QString() : vat, customer ? fiscalCode : QString(), party.key};
  return check;
}

Outcome checkIssuedInvoice(const IssuedEntry& entry) { return checkIssued(entry, true); }
Outcome checkIssuedNote(const IssuedEntry& entry) { return checkIssued(entry, false); }
Outcome checkReceivedInvoice(const ReceivedEntry& entry) { return checkReceived(entry, true); }
Outcome checkReceivedNote(const ReceivedEntry& entry) { return checkReceived(entry, false); }

WorkingRow issuedInvoiceRow(const IssuedEntry& e) {
  QStringList cells = customerNumbers(e.party);
  // With the two customer numbers this makes ten cells, in the same order as the gathered
  // invoices. The closing "1" goes in the "Registro" column, which gathering leaves empty.
  cells << e.date << e.number.trimmed() << plainNumber(e.taxable) << plainNumber(e.vat) << markCell(e.vatNotShown)
        << markCell(e.selfInvoice) << e.rental.trimmed() << QStringLiteral("1");
  return makeRow(Quadro::FE, nameCell(e.name), cells, e.party.key);
}

WorkingRow issuedNoteRow(const IssuedEntry& e) {
  QStringList cells = customerNumbers(e.party);
  // Both amounts get the same `creditNote` flag, so taxable and VAT are written as the same kind
  // of note.
  cells << e.date << e.number.trimmed() << issuedNoteAmount(e.taxable, e.creditNote)
        << issuedNoteAmount(e.vat, e.creditNote) << QStringLiteral("1");
  return makeRow(Quadro::NE, nameCell(e.name), cells, e.party.key);
}

WorkingRow receivedInvoiceRow(const ReceivedEntry& e) {
  // For a summary the mark takes the place of the VAT number, even when a supplier is held.
  const QStringList cells = {e.summary ? SummaryDocumentMark : e.party.vatNumber,
                             e.date,
                             wholeEuros(e.taxable),
                             wholeEuros(e.vat),
                             markCell(e.vatNotShown),
                             markCell(e.reverseCharge),
                             markCell(e.selfInvoice)};
  // A summary row without a name is no one's: it never takes the supplier accepted before it.
  const QString key = e.name.trimmed().isEmpty() ? QString() : e.party.key;
  return makeRow(Quadro::FR, nameCellOrBlank(e.name), cells, key);
}

WorkingRow receivedNoteRow(const ReceivedEntry& e) {
  // Neither a document number nor a "Registro" value is given here, unlike in issuedNoteRow().
  const QStringList cells = {e.party.vatNumber, e.date, receivedNoteAmount(e.taxable, e.creditNote),
                             receivedNoteAmount(e.vat, e.creditNote)};
  return makeRow(Quadro::NR, nameCell(e.name), cells, e.party.key);
}

} // namespace zenfo
