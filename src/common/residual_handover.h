// The rest of a partial payment, handed from the payment window to the residual due-date
// window: set just before the residual window is shown, read once as it loads.
#pragma once

#include "common/currency.h"

#include <QString>

namespace zenfo {

inline QString ResidualPartyKind;     // "c" customers, "f" suppliers
inline QString ResidualPartyName;
inline QString ResidualInvoiceNumber; // "0" when several due dates were paid
inline QString ResidualInvoiceDate;   // "dd/mm/yyyy" or empty
inline QString ResidualDueDate;       // "dd/mm/yyyy" or empty
inline Currency ResidualAmount;

} // namespace zenfo
