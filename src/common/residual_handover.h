// The rest of a partial payment, handed from the payment window to the residual due-date
// window: set just before the residual window is shown, read once as it loads.
#pragma once

#include "common/currency.h"
#include "platform/enrolment.h"

#include <QString>

namespace zenfo {

inline QString ResidualPartyKind;     // "c" customers, "f" suppliers
ZENFO_ENROLLED(ResidualPartyKind);
inline QString ResidualPartyName;
ZENFO_ENROLLED(ResidualPartyName);
inline QString ResidualInvoiceNumber; // "0" when several due dates were paid
ZENFO_ENROLLED(ResidualInvoiceNumber);
inline QString ResidualInvoiceDate;   // "dd/mm/yyyy" or empty
ZENFO_ENROLLED(ResidualInvoiceDate);
inline QString ResidualDueDate;       // "dd/mm/yyyy" or empty
ZENFO_ENROLLED(ResidualDueDate);
inline Currency ResidualAmount;
ZENFO_ENROLLED(ResidualAmount);

} // namespace zenfo
