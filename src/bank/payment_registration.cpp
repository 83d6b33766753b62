/*
 * Checks one payment entry and turns it into a movement plus the list of due dates it closes, then
 * hands both to postPayment, whose outcome is returned unchanged. The checks run from amount to
 * account to date and stop at the first that fails, before anything is posted. Two small helpers
 * build texts for the window.
 */
#include "bank/payment_registration.h"

#include "bank/movement_registration.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "common/records/file_table.h"

namespace zenfo {

namespace {

Outcome paymentRegistrationRefused(const char* message, const QString& focus = {}) {
  return Outcome::refusal(QString::fromUtf8(message), QString(), focus);
}

} // namespace

Outcome registerPayment(const PaymentRegistration& entry) {
  if (entry.amount < Currency()) return paymentRegistrationRefused("Importo negativo");
  if (entry.amount.isZero()) return Outcome::beepOnly();
  if (!entry.cash && entry.accountKey.isEmpty()) return paymentRegistrationRefused("Non è stato inserito il conto corrente");
  if (!isDateInRange(entry.date)) return paymentRegistrationRefused("La data inserita non è valida", QStringLiteral("text2"));
  const QString date = DateToKey(entry.date);
  // Both amounts start at zero and the next statement fills just one: 150.00 from a customer
  // becomes the debit, 150.00 to a supplier the credit. The closing true is fromPayment.
  MovementEntry movement{entry.cash ? QString::fromLatin1(CashAccountKey.data(), qsizetype(CashAccountKey.size())) : entry.accountKey, date, entry.description, Currency(), Currency(), true};
  (entry.customers ? movement.debit : movement.credit) = entry.amount;
  return postPayment(movement, {entry.customers ? DueBook::Customers : DueBook::Suppliers, date, entry.ticked});
}

QString paymentDescription(bool customers, const QString& line, const QString& partyName) {
  if (customers) return QStringLiteral("Incasso fattura ") + line.left(6).trimmed();
  return QStringLiteral("Pagamento ") + partyName.trimmed();
}

QString residualQuestion(Currency difference) {
  return QStringLiteral("Registrare la differenza di ") + formatNumber(difference, u"###,##0.00") +
         QStringLiteral(" come nuova scadenza ?");
}

} // namespace zenfo
