/*
 * Formats amounts and pads them with blanks to a column width, the padding helpers also serving
 * plain texts.
 */
#include "common/report/print_columns.h"

#include "common/numbers.h"

namespace zenfo {

QString amountText(Currency value, QStringView pattern, ZeroAmount zero) {
  if (value.isZero() && zero == ZeroAmount::Blank) return {};
  return formatNumber(value, pattern);
}

QString amountColumn(Currency value, QStringView pattern, int width, ZeroAmount zero) {
  // With width 8, "1234,56" is padded to 8 characters, while "12345,67" already fills them and
  // comes back as 9 with its leading blank.
  const QString text = amountText(value, pattern, zero);
  // The next column's own blanks keep it from what follows.
  if (!text.isEmpty() && text.size() >= width) return u' ' + text;
  return rightColumn(text, width);
}

// The false argument turns truncation off, so a longer text comes back whole.
QString rightColumn(const QString& text, int width) { return text.rightJustified(width, u' ', false); }

QString leftColumn(const QString& text, int width) { return text.leftJustified(width, u' ', false); }

} // namespace zenfo
