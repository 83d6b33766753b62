// Registering one due date typed by hand, for a customer in "sd" or a supplier in "sf": the
// manual entry and the rest of a partial payment share it.
#pragma once

#include "common/lookups/look_up.h"
#include "common/currency.h"
#include "common/forms/outcome.h"

#include <QString>

#include <optional>

namespace zenfo {

struct DueDateEntry {
  bool customers = true;        // "Clienti"; otherwise "Fornitori"
  bool directRemittance = true; // "Rimesse dirette" ("rd"); otherwise "Ricevute bancarie" ("rb")
  QString partyName;
  QString customerNumber; // digits as typed; stored with five digits
  QString supplierNumber; // stored as typed, possibly empty
  QString invoiceDate;    // "dd/mm/yyyy" as the field shows it
  Currency amount;        // negative for a credit note
  QString dueDate;        // "dd/mm/yyyy"
};

// Checks the entry in the window's order, the first refusal alone shown (style 48, "Errore",
// the focus on its field; a number above 99999 or a name that is not a party of the chosen kind
// beeps without a message), then writes one open due date under the next number of "scaclird"
// or "scafornrd". A supplier's field takes agents too: their due dates are in "sf". Done carries
// the key written. A failure is reported where it happens and writes nothing but, when the
// number was taken, a gap in the numbers.
Outcome registerDueDate(const DueDateEntry& entry);

// The key of the party `name` into `key` when it is a customer (`customers`) or a supplier or
// agent: Found; NotFound for a name not in the chart or of another kind; Failed when the chart
// could not be read (reported). The party field's leave check and the registration's own check
// are this one.
Lookup dueDateParty(const QString& name, bool customers, QString& key);

} // namespace zenfo
