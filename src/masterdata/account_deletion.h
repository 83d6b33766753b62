// Deleting a record of the chart (a mastro, a conto, a customer or a supplier). The predefined
// accounts, a mastro that still has records under it and any record that a VAT journal line
// names are never deleted. Due dates, withholding records and the rest that name a deleted key
// keep it, and the counter "conto" never gives the number again.
#pragma once

#include "common/forms/outcome.h"

#include <QString>

namespace zenfo {

// The name field's check: the record of that exact name, its key left in ExchangeCode and its
// name in ExchangeText. Refused with a beep alone when the name is not in the chart, and with
// "Un conto predefinito non può essere annullato" for a predefined account. A name that could
// not be looked up is a failure (reported), never a name not in the chart.
Outcome checkAccountToDelete(const QString& name);

// The checks of "&Elimina" on the name (found again as by checkAccountToDelete): a predefined
// account, a mastro with records under it ("Non può essere annullato - Risultano registrati
// conti associati"), a key named by a line of the purchase, sales or receipts journal ("Non
// può essere annullato - Risultano effettuate delle registrazioni"). A journal that cannot be
// opened (reported as it is opened) stops the deletion: its lines could not be checked.
Outcome checkAccountDeletable(const QString& name);

// Deletes the record under `key` and flushes the file.
Outcome deleteAccount(const QString& key);

} // namespace zenfo
