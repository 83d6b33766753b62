/*
 * Converts between rates as numbers and as text, so that a stored rate can be read and printed
 * again in one form.
 */
#include "vat/register_columns.h"

#include "common/numbers.h"

namespace zenfo {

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
