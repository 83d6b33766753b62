// Giving a mastro or conto a new description: nothing else of the record changes, so its
// number, kind, mastro, side and full code stay as they were registered.
#pragma once

#include "common/forms/outcome.h"

#include <QString>

namespace zenfo {

// Rewrites the description of the mastro or conto under `key` (the one chosen in the name
// field, under `chosenName`). The new description is stored without leading and trailing
// blanks. Refused with "Non è stata inserita la descrizione" or "Descrizione già registrata"
// (focus to the description field, "text1"), and with a beep alone (focus to the name field,
// "text7") when no mastro or conto has been chosen. An account renamed on another workstation
// since it was chosen is told and the operator asked first (confirmSaveOverChangesElsewhere);
// "NO" writes nothing.
Outcome changeAccountName(const QString& key, const QString& chosenName, const QString& newDescription);

} // namespace zenfo
