/*
 * Checks the typed fields of a movement or a transfer one after another and posts the entry once
 * they all pass. The first check that fails decides the message, so the order of the tests is part
 * of the behaviour. No file is opened before the posting call, which turns the date into its key
 * form and takes the locks.
 */
#include "bank/movement_registration.h"

#include "bank/movements.h"
#include "common/dates.h"

namespace zenfo {

namespace {

Outcome refused(const char* message, const QString& focus = {}) {
  return Outcome::refusal(QString::fromUtf8(message), ErrorTitle, focus);
}

Outcome badDate() { return refused("La data inserita non è valida", QStringLiteral("text1")); }

} // namespace

bool isDateInRange(const QString& typed) {
  // normaliseDateText changes its argument in place, so the check works on a copy and the typed
  // text stays as it was.
  QString text = typed;
  normaliseDateText(text);
  return isValidDateText(text, DateYearRule::Years1900To2099);
}

Outcome registerMovement(const MovementRegistration& entry) {
  if (entry.accountText.isEmpty() || entry.accountKey.isEmpty()) return refused("Non è stato inserito nessun conto corrente");
  if (entry.description.isEmpty()) return refused("Non è stata inserita nessuna descrizione");
  if (entry.debit.isZero() && entry.credit.isZero()) return refused("Non è stato inserito nessun importo");
  // With the test above, exactly one of the two amounts is left non-zero; the columns of
  // cashBookLine add up for such a movement.
  if (!entry.debit.isZero() && !entry.credit.isZero())
    return refused("E' stato inserito sia un importo in dare che in avere");
  if (!isDateInRange(entry.date)) return badDate();
  return postMovement({entry.accountKey, DateToKey(entry.date), entry.description, entry.debit, entry.credit, false});
}

Outcome registerTransfer(const TransferRegistration& entry) {
  if (entry.debitText.isEmpty() || entry.creditText.isEmpty() || entry.debitKey.isEmpty() || entry.creditKey.isEmpty())
    return refused("Non è stato inserito nessun conto corrente");
  if (entry.debitText == entry.creditText) return refused("Sono stati selezionati due conti uguali");
  if (entry.description.isEmpty()) return refused("Non è stata inserita nessuna descrizione");
  if (entry.amount.isZero()) return refused("Non è stato inserito nessun importo");
  if (!isDateInRange(entry.date)) return badDate();
  // The debit account comes first: postTransfer raises its balance and lowers that of the credit
  // account.
  return postTransfer(DateToKey(entry.date), entry.debitKey, entry.creditKey, entry.description, entry.amount);
}

} // namespace zenfo
