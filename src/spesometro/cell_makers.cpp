/*
 * Turns amounts, names and marks into the texts of list cells. Amounts are split with integer
 * arithmetic on Currency's units, so no binary fraction enters the text. The two credit note
 * functions build on the plain and whole-euro forms and differ only when the note is not ticked.
 */
#include "spesometro/cell_makers.h"

#include <QStringList>

namespace zenfo {

QString plainNumber(Currency amount) {
  const bool negative = amount.isNegative();
  // The magnitude in units; the range's low end has no positive twin, so it stops one short.
  const uint64_t units = negative ? uint64_t(-(amount.units() + 1)) + 1 : uint64_t(amount.units());
  const uint64_t whole = units / uint64_t(Currency::UnitsPerEuro);
  uint64_t fraction = units % uint64_t(Currency::UnitsPerEuro);
  QString text = negative ? QStringLiteral("-") : QString();
  // The zero is written only when no decimals follow: 0 gives "0", a half gives ".5".
  if (whole != 0 || fraction == 0) text += QString::number(whole);
  if (fraction != 0) {
    // Padding to four digits keeps leading zeros in place: a fraction of 500 becomes "0500" and is
    // trimmed to "05".
    QString decimals = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
    while (decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);
    text += QLatin1Char('.') + decimals;
  }
  return text;
}

QString wholeEuros(Currency amount) { return QString::number(floorToWhole(amount)); }

namespace {
// Takes off the amount's own sign, so that the credit note's "-" is the only one.
Currency magnitude(Currency amount) { return amount.isNegative() ? -amount : amount; }
} // namespace

QString issuedNoteAmount(Currency amount, bool creditNote) {
  return creditNote ? QStringLiteral("-") + plainNumber(magnitude(amount)) : plainNumber(amount);
}

QString receivedNoteAmount(Currency amount, bool creditNote) {
  return creditNote ? QStringLiteral("-") + plainNumber(magnitude(amount)) : wholeEuros(amount);
}

// "A & B" becomes "A && B". A cell text must not be passed in again, or its ampersands double once
// more.
QString nameCell(const QString& name) {
  QString cell = name;
  cell.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return cell;
}

QString nameCellOrBlank(const QString& name) {
  return name.isEmpty() ? QStringLiteral(" ") : nameCell(name);
}

QString markCell(bool marked) { return marked ? QStringLiteral("X") : QString(); }

// The empty entry holds position 0, so the kinds start at 1 and "D" is at 4.
const QStringList& rentalEntries() {
  static const QStringList entries = {QString(),
                                      QStringLiteral("A - Autovetture"),
                                      QStringLiteral("B - Caravan"),
                                      QStringLiteral("C - Altri veicoli"),
                                      QString::fromUtf8("D - Unità da diporto"),
                                      QStringLiteral("E - Aereomobili")};
  return entries;
}

} // namespace zenfo
