/*
 * Decides whether a "dd/mm/yyyy" text is a real date within the years the caller allows, and tells
 * the operator when it is not. A text with nothing usable at its start is emptied, then the rest
 * is read by fixed positions, which is why the length test comes before the slicing.
 */
#include "common/forms/date_field.h"

#include "common/globals.h"
#include "common/message.h"

namespace zenfo {

namespace {

// The number a text starts with, as the old programs read "Val": leading digits, 0 for none.
int leadingNumber(const QString& text) {
  int value = 0;
  for (QChar c : text) {
    if (!c.isDigit()) break;
    value = value * 10 + c.digitValue();
    // Stopping here keeps a long run of digits from overflowing the int.
    if (value > 100000) break;
  }
  return value;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool isValidDate(QString& text, DateCheck check) {
  if (text == QLatin1String("__/__/__") || text == BlankDateText) text.clear();
  // This changes the caller's string too: "__/05/2024" has no leading number and becomes empty.
  if (leadingNumber(text) == 0) text.clear();
  if (text.size() != 10 || text.contains(QLatin1Char('_'))) return false;
  const int day = leadingNumber(text.mid(0, 2));
  const int month = leadingNumber(text.mid(3, 2));
  const int year = leadingNumber(text.mid(6, 4));
  if (day < 1 || day > 31 || month < 1 || month > 12) return false;
  if (day == 31 && (month == 4 || month == 6 || month == 9 || month == 11)) return false;
  // 29/02/2000 passes, while 29/02/1900 is refused because 1900 is not a leap year.
  if (month == 2 && day > 28 && !(day == 29 && isLeapYear(year))) return false;
  switch (check) {
    case DateCheck::InWorkYear: return year == leadingNumber(WorkYear);
    case DateCheck::InRange: return year >= 1900 && year <= 2099;
    case DateCheck::AnyYear: return true;
  }
  return true;
}

} // namespace

bool CheckDateText(QString& text, DateCheck check) {
  if (isValidDate(text, check)) return true;
  Beep();
  ShowMessage(QStringLiteral("La data inserita non è valida"), 48, QStringLiteral("Errore"));
  return false;
}

} // namespace zenfo
