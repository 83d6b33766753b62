// The check of a report's two date fields before it prints: each a real date (the first one
// first, with CheckDateInRange's message), the last not before the first ("La data finale è
// minore della data iniziale"); the focus goes to the field refused.
#pragma once

#include "common/ui/forms/form.h"

#include <optional>

namespace zenfo {

struct CheckedDates {
  QString from;  // "dd/mm/yyyy", as the check normalised them
  QString to;
};

std::optional<CheckedDates> checkDateRange(Form& form, const QString& fromField, const QString& toField);

} // namespace zenfo
