#include "common/ui/forms/date_range_check.h"

#include "common/dates.h"
#include "common/message.h"

namespace zenfo {

std::optional<CheckedDates> checkDateRange(Form& form, const QString& fromField, const QString& toField) {
  // The checks work on copies: the fields keep what the operator typed.
  QString from = form.text(fromField);
  if (!CheckDateInRange(from)) {
    form.setFocusTo(fromField);
    return std::nullopt;
  }
  QString to = form.text(toField);
  if (!CheckDateInRange(to)) {
    form.setFocusTo(toField);
    return std::nullopt;
  }
  if (DateToKey(to) < DateToKey(from)) {
    beep();
    ShowMessage(QStringLiteral("La data finale è minore della data iniziale"), 48, QStringLiteral("Errore"));
    form.setFocusTo(toField);
    return std::nullopt;
  }
  return CheckedDates{from, to};
}

} // namespace zenfo
