// The rows typed on the tabs of the operations without invoice (DF), with non-residents (FN) and
// the purchases from non-residents (SE): the checks of each tab's "Inserisci" and the row it adds.
#pragma once

#include "common/currency.h"
#include "common/forms/outcome.h"
#include "spesometro/working_row.h"

#include <QString>

namespace zenfo {

struct ResidentEntry {       // DF
  QString name;              // optional
  QString fiscalCode;
  QString date;
  QString amountText;        // as the field shows it: "," before the decimals, no separators
  QString rental;
};

struct NonResidentEntry {    // FN and SE
  QString companyName;
  QString address;
  QString city;
  QString stateCode;
  QString surname;
  QString firstName;
  QString birthDate;         // as shown: "__/__/____" when blank
  QString birthTown;
  QString birthProvince;
  QString domicileStateCode;
  QString vatIdentifier;     // SE
  QString date;
  QString number;
  Currency taxable;
  Currency vat;
  QString rental;            // FN
};

// The DF amount as its field holds it: digits and at most two decimals after a comma.
Currency residentAmount(const QString& amountText);

// The checks of "Inserisci", in their order; a refused date has been reported by the date check
// and the focus goes to its field (`dateField`, `birthDateField`).
Outcome checkResidentEntry(const ResidentEntry& entry, const QString& dateField);
Outcome checkNonResidentEntry(const NonResidentEntry& entry, const QString& dateField, const QString& birthDateField);

WorkingRow residentRow(const ResidentEntry& entry);    // DF
WorkingRow foreignSaleRow(const NonResidentEntry& entry);      // FN
WorkingRow foreignPurchaseRow(const NonResidentEntry& entry);  // SE

} // namespace zenfo
