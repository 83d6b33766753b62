#include "vat/month_ranges.h"

namespace zenfo {

std::vector<KeyRange> monthKeyRanges(const QString& workYear, int month, std::initializer_list<int> digitsAfterDate) {
  const QString monthKey = workYear + QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'));
  std::vector<KeyRange> ranges;
  for (const int digits : digitsAfterDate)
    ranges.emplace_back(monthKey + QStringLiteral("01") + QString(digits, u'0'), monthKey + QStringLiteral("31") + QString(digits, u'9'));
  // A byte below every printable character and one above them bound the values that are no number.
  ranges.emplace_back(monthKey + QChar(u'\x01'), monthKey + QChar(u'\x7f'));
  return ranges;
}

} // namespace zenfo
