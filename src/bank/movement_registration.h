// What the movement windows type, checked in their order and posted as one unit: a deposit or
// withdrawal (REGMOVCC) and a transfer between two accounts (REGMVCC2). A refusal writes nothing
// and names the field to go back to; a failure comes back unreported, its locks already gone.
#pragma once

#include "common/currency.h"
#include "common/forms/outcome.h"

#include <QString>

namespace zenfo {

// Whether a typed "dd/mm/yyyy" passes CheckDateInRange, told without its message: the rules
// return the refusal for the window to show.
bool isDateInRange(const QString& typed);

struct MovementRegistration {
  QString accountText; // the account as the list shows it
  QString accountKey;  // the key of the listed account that text is; empty when it is none
  QString date;        // "dd/mm/yyyy"
  QString description;
  Currency debit;
  Currency credit;
};

// "Non è stato inserito nessun conto corrente", "Non è stata inserita nessuna descrizione",
// "Non è stato inserito nessun importo", "E' stato inserito sia un importo in dare che in
// avere", then the date ("La data inserita non è valida", back to `text1`).
Outcome registerMovement(const MovementRegistration& entry);

struct TransferRegistration {
  QString date; // "dd/mm/yyyy"
  QString debitText;  // "Dare": the receiving account, as listed
  QString debitKey;
  QString creditText; // "Avere": the giving account
  QString creditKey;
  QString description;
  Currency amount;
};

// "Non è stato inserito nessun conto corrente", "Sono stati selezionati due conti uguali" (the
// texts compared, so two accounts of one name are refused too), "Non è stata inserita nessuna
// descrizione", "Non è stato inserito nessun importo", then the date.
Outcome registerTransfer(const TransferRegistration& entry);

} // namespace zenfo
