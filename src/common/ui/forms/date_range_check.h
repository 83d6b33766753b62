// The check of a report's two date fields before it prints: each a real date of the years
// CheckDateInRange takes, the first one first, the message naming the one refused ("Inserire la
// data iniziale" when it is empty, "La data finale non è valida"); the last not before the first
// ("La data finale è minore della data iniziale"). The focus goes to the field refused.
#pragma once

#include "common/ui/forms/form.h"

#include <optional>

namespace zenfo {

struct CheckedDates {
  QString from;  // "dd/mm/yyyy", as the check normalised them
  QString to;
};

[[nodiscard]] std::optional<CheckedDates> checkDateRange(Form& form, const QString& fromField, const QString& toField);

} // namespace zenfo
