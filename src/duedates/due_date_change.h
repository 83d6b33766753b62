// Changing and deleting one due date of "sd" or "sf" chosen from the change window's list.
//
// Both take the due date's lock (waited for as every record lock) and read the record again
// once it is granted, so a payment registered meanwhile on another workstation survives a
// change, and a due date deleted there is neither written back nor counted as deleted: that
// says "L'operazione non è stata effettuata" and writes nothing. A paid due date can be
// changed (it stays paid) or deleted.
#pragma once

#include "common/currency.h"
#include "common/forms/outcome.h"
#include "common/records/due_date_record.h"

#include <QString>

namespace zenfo {

struct DueDateChange {
  DueBook book = DueBook::Customers;
  QString key;     // the record chosen
  Currency amount; // the new amount; negative accepted
  QString dueDate; // the new due date, "dd/mm/yyyy" as the field shows it
};

// Refuses an amount of 0 ("Non è stato inserito l'importo", focus "Text2") and a date left
// empty ("Non è stata inserita la data", focus "text3"); otherwise rewrites the record with
// the new amount, due date and PartyDueKey under its own key, every other field as re-read.
Outcome rewriteDueDate(const DueDateChange& change);

// Deletes the record; the operator has confirmed it already.
Outcome removeDueDate(DueBook book, const QString& key);

} // namespace zenfo
