// Registering a new mastro or conto in the chart of the company and year in use: the number
// comes from the counter "conto", a mastro gets its side, a conto its mastro's number and side.
#pragma once

#include "common/forms/outcome.h"

#include <QString>

namespace zenfo {

struct AccountRegistration {
  QString description;   // as typed; stored without leading and trailing blanks
  bool mastro = false;   // a mastro; otherwise a conto
  bool revenues = false; // a mastro's side: revenues ("r") rather than costs ("c")
  QString mastroName;    // a conto's mastro, by its description; empty when none was chosen
};

// Checks the entry, takes the next number of "conto" and inserts the record. Refusals
// ("Non è stata inserita nessuna descrizione", "Descrizione già registrata", "Non è stato
// associato nessun mastro") write nothing and take no number. Done carries the new key; the
// stored name is the trimmed description.
Outcome registerAccount(const AccountRegistration& entry);

} // namespace zenfo
