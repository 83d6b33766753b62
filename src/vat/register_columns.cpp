#include "vat/register_columns.h"

#include "common/numbers.h"

namespace zenfo {

QString amountText(Currency value, QStringView pattern, ZeroAmount zero) {
  if (value.isZero() && zero == ZeroAmount::Blank) return {};
  return formatNumber(value, pattern);
}

QString amountColumn(Currency value, QStringView pattern, int width, ZeroAmount zero) {
  const QString text = amountText(value, pattern, zero);
  // An amount that fills or passes its column keeps a blank from what stands before it; the
  // next column's own blanks keep it from what follows.
  if (!text.isEmpty() && text.size() >= width) return u' ' + text;
  return rightColumn(text, width);
}

QString rightColumn(const QString& text, int width) { return text.rightJustified(width, u' ', false); }

QString leftColumn(const QString& text, int width) { return text.leftJustified(width, u' ', false); }

QString rateText(double rate) {
  if (rate == 0) return {};
  return numberText(rate).trimmed();
}

double leadingNumber(QStringView text) {
  auto digit = [&](qsizetype at) { return text[at] >= u'0' && text[at] <= u'9'; };
  qsizetype i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  const qsizetype start = i;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  bool digits = false;
  while (i < text.size() && digit(i)) ++i, digits = true;
  if (i < text.size() && text[i] == u'.') {
    ++i;
    while (i < text.size() && digit(i)) ++i, digits = true;
  }
  if (!digits) return 0;
  bool ok = false;
  const double value = text.mid(start, i - start).toString().toDouble(&ok);
  return ok ? value : 0;
}

} // namespace zenfo
