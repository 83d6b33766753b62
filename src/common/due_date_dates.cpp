#include "common/due_date_dates.h"

#include "common/dates.h"

namespace zenfo {

QString dueShownDate(const QString& key) {
  const QString shown = DigitsToDate(KeyToDigits(key));
  // An empty stored date comes back as separators alone, and one filled with blanks as blanks
  // between them: neither is a date, and the column stays blank.
  return QString(shown).remove(QLatin1Char('/')).trimmed().isEmpty() ? QString() : shown;
}

QString duePaymentShownDate(const QString& key) {
  const QString shown = dueShownDate(key);
  return leadingNumberIsZero(shown.section(QLatin1Char('/'), 0, 0)) ? QString() : shown;
}

} // namespace zenfo
