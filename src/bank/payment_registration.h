// What the payment window registers: one movement on the cash account or a bank account that
// pays the due dates ticked in its list, checked in the window's order and posted as one unit.
// A refusal writes nothing; a failure comes back unreported, its locks already gone.
#pragma once

#include "bank/movements.h"
#include "common/currency.h"
#include "common/forms/outcome.h"

#include <QString>

#include <vector>

namespace zenfo {

struct PaymentRegistration {
  bool customers = true; // customers collect (Debit), suppliers are paid (Credit)
  QString date;          // "dd/mm/yyyy"
  Currency amount;       // the amount paid
  bool cash = true;      // on the cash account, whatever account is chosen
  QString accountKey;    // the listed bank account chosen; empty when none is
  QString description;
  std::vector<PaidDueDate> ticked; // in the list's order
};

// "Importo negativo" (no title: the program's), a beep alone for 0, "Non è stato inserito il
// conto corrente" for a bank payment without a listed account, then the date ("La data
// inserita non è valida", back to "text2"); then postPayment, whose refusal of a due date
// changed meanwhile sends the focus to "List1".
Outcome registerPayment(const PaymentRegistration& entry);

// The description a ticked line proposes: "Incasso fattura " and the invoice number (the
// line's first six characters without blanks) for a customer, "Pagamento " and the party's
// name for a supplier.
QString paymentDescription(bool customers, const QString& line, const QString& partyName);

// The question after a payment below the ticked total: "Registrare la differenza di " +
// the difference ("###,##0.00") + " come nuova scadenza ?".
QString residualQuestion(Currency difference);

} // namespace zenfo
