/*
 * Builds the key ranges that cover one month of a date-ordered index.
 */
#include "vat/month_ranges.h"

#include <vector>

namespace zenfo {

KeyRange monthKeyRanges(const QString& workYear, int month, std::initializer_list<int> digitsAfterDate) {
  // The month is zero-padded: 2015 and 3 give "201503".
  const QString monthKey = workYear + QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'));
  std::vector<int> widths;
  for (const int digits : digitsAfterDate) widths.push_back(2 + digits);  // the day's two first
  return KeyRange::withPrefix(monthKey, widths);
}

} // namespace zenfo
