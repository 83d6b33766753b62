// The party name field of the due-date windows: customers or suppliers by the window's options
// (PartyTypeAhead for the completion, ricerca2 or ricerca3 on F5), nothing with neither chosen.
// Leaving the field takes a customer with the customer option, a supplier or an agent with the
// supplier option (agents' due dates are in "sf"); anything else beeps and keeps the focus.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

void usePartyNameField(Form& form, const QString& field, const QString& customerOption, const QString& supplierOption);

} // namespace zenfo
