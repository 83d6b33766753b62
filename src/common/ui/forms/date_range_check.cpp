#include "common/ui/forms/date_range_check.h"

#include "common/dates.h"
#include "common/message.h"

namespace zenfo {

namespace {

// The date of `field`, normalised, when it is a real date; otherwise the operator is told which of
// the two it is ("iniziale", "finale") and what is wrong with it, and the focus goes to it.
[[nodiscard]] std::optional<QString> checkedRangeEnd(Form& form, const QString& field, const char* which) {
  QString date = form.text(field);
  normaliseDateText(date);
  if (isValidDateText(date, DateYearRule::Years1900To2099)) return date;
  beep();
  const QString end = QString::fromLatin1(which);
  ShowMessage(date.isEmpty() ? QStringLiteral("Inserire la data %1").arg(end)
                              : QStringLiteral("La data %1 non è valida").arg(end),
              48, QStringLiteral("Errore"));
  form.setFocusTo(field);
  return std::nullopt;
}

} // namespace

std::optional<CheckedDates> checkDateRange(Form& form, const QString& fromField, const QString& toField) {
  // The checks work on copies: the fields keep what the operator typed.
  const std::optional<QString> from = checkedRangeEnd(form, fromField, "iniziale");
  if (!from) return std::nullopt;
  const std::optional<QString> to = checkedRangeEnd(form, toField, "finale");
  if (!to) return std::nullopt;
  if (DateToKey(*to) < DateToKey(*from)) {
    beep();
    ShowMessage(QStringLiteral("La data finale è minore della data iniziale"), 48, QStringLiteral("Errore"));
    form.setFocusTo(toField);
    return std::nullopt;
  }
  return CheckedDates{*from, *to};
}

} // namespace zenfo
