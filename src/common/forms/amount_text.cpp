/*
 * Converts between typed Italian amounts and whole cents with integer arithmetic alone. Parsing
 * and digit counting share splitAmount(), so a width check and the parsed value agree on which
 * mark is the decimal one. Formatted text carries a comma, so its dots are read back as grouping.
 */
#include "common/forms/amount_text.h"

namespace zenfo {

namespace {

// Splits a typed amount into its sign, integer digits and decimal digits, dropping the
// grouping dots. False when anything else is in it.
bool splitAmount(const QString& typed, bool* negative, QString* whole, QString* fraction) {
  QString text = typed.trimmed();
  *negative = text.startsWith(QLatin1Char('-'));
  if (*negative) text.remove(0, 1);
  int decimalMark = -1;
  const int comma = text.indexOf(QLatin1Char(','));
  if (comma >= 0) {
    if (text.indexOf(QLatin1Char(','), comma + 1) >= 0) return false;
    decimalMark = comma;
  } else if (text.count(QLatin1Char('.')) == 1) {
    const int dot = text.indexOf(QLatin1Char('.'));
    // "1234.5" has one digit after the dot and reads as 1234,50; "1.234" has three and reads as
    // 1234.
    if (text.size() - dot - 1 <= 2) decimalMark = dot;
  }
  QString integerPart = decimalMark >= 0 ? text.left(decimalMark) : text;
  *fraction = decimalMark >= 0 ? text.mid(decimalMark + 1) : QString();
  integerPart.remove(QLatin1Char('.'));
  *whole = integerPart;
  for (QChar c : *whole)
    if (!c.isDigit()) return false;
  for (QChar c : *fraction)
    if (!c.isDigit()) return false;
  return true;
}

} // namespace

bool ParseAmountText(const QString& text, qint64* cents) {
  bool negative = false;
  QString whole, fraction;
  if (!splitAmount(text, &negative, &whole, &fraction)) return false;
  while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
  // Fifteen digits times 100 stay below 10^17, which a qint64 holds; leading zeros are already
  // gone and do not count.
  if (whole.size() > 15) return false;  // beyond any amount the program keeps
  qint64 value = 0;
  for (QChar c : whole) value = value * 10 + c.digitValue();
  const QString padded = (fraction + QStringLiteral("00")).left(2);
  value = value * 100 + padded.toInt();
  // The sign is applied after rounding: "-1,235" gives 123, then 124, and ends as -124.
  if (fraction.size() > 2 && fraction.at(2).digitValue() >= 5) ++value;
  *cents = negative ? -value : value;
  return true;
}

QString FormatAmountCents(qint64 cents) {
  const bool negative = cents < 0;
  // Subtracting as unsigned gives the right magnitude even for the lowest qint64, whose negation
  // would overflow.
  const quint64 magnitude = negative ? quint64(0) - quint64(cents) : quint64(cents);
  QString whole = QString::number(magnitude / 100);
  // Working from the right keeps the remaining positions valid: "1234567" gets a dot at 4, then at
  // 1.
  for (int i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char('.'));
  const QString fraction = QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
  return (negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',') + fraction;
}

// Leading zeros count here although parsing drops them, so "007" has three digits; unreadable text
// gives 0.
int AmountIntegerDigits(const QString& text) {
  bool negative = false;
  QString whole, fraction;
  if (!splitAmount(text, &negative, &whole, &fraction)) return 0;
  return whole.size();
}

} // namespace zenfo
