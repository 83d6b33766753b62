// Registering one withholding payment: into "Kra" in the certification layout, or into "ra" in
// the layout of the working years up to 2014.
#pragma once

#include "common/currency.h"
#include "common/forms/outcome.h"
#include "common/records/withholding_records.h"

#include <QString>

namespace zenfo {

struct CuWithholdingEntry {
  QString date;      // "dd/mm/yyyy"
  QString supplier;  // a supplier's or an agent's name, as typed
  QString causale;   // the causale box's entry
  Currency gross;
  Currency notSubjectConventional;
  Currency otherNotSubject;
  QString otherNotSubjectCode;  // "", "1", "2" or "3"
  Currency taxable;
  Currency withholding;
};

struct WithholdingEntry {
  QString date;
  QString supplier;
  Currency subject;
  Currency notSubject;
  Currency rate;
  Currency withholding;
  QString causale;
  Currency amountPaid;
};

// The refusals, in their order: a date that is no valid date (the check says so), no gross
// amount, a taxable amount without its withholding, no supplier, other sums not subject without
// their code; then a name that is not a supplier or an agent of the chart beeps and keeps the
// focus in the supplier field. Each writes nothing and takes no number.
Outcome RegisterCuWithholding(const CuWithholdingEntry& entry);

// In working years after 2014 it only says so. Without a supplier, an amount paid or a
// withholding it does nothing at all; a date outside the working year is refused by the check;
// the supplier is then resolved as above.
Outcome RegisterWithholding(const WithholdingEntry& entry);

// The records the entries give, for the supplier of key `supplierKey`.
WithholdingCuRecord cuWithholdingRecord(const CuWithholdingEntry& entry, const QString& supplierKey);
WithholdingRecord withholdingRecord(const WithholdingEntry& entry, const QString& supplierKey);

} // namespace zenfo
