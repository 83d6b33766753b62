#include "common/telematic/model_values.h"

#include <QVarLengthArray>

namespace zenfo {

// Both are made in one block of the final size: a file's print spreads hundreds of thousands.
QString spreadOverBoxes(QStringView text, std::span<const int> gaps) {
  const qsizetype boxes = qsizetype(gaps.size()) + 1;
  qsizetype length = qMin(text.size(), boxes);
  for (const int gap : gaps) length += gap;
  QString out(length, u' ');
  QChar* to = out.data();
  for (qsizetype i = 0; i < boxes; ++i) {
    if (i < text.size()) *to++ = text[i];
    if (i < boxes - 1) to += gaps[size_t(i)];
  }
  return out;
}

QString spreadDate(QStringView text, int gap) {
  const QStringView day = text.mid(0, 2);
  const QStringView month = text.mid(2, 2);
  const QStringView year = text.right(4);
  QString out;
  out.reserve(day.size() + month.size() + year.size() + 2 * gap);
  out.append(day);
  out.resize(out.size() + gap, u' ');
  out.append(month);
  out.resize(out.size() + gap, u' ');
  out.append(year);
  return out;
}

namespace {

// The number a text stands for, as written: its sign, its whole digits and its decimals. The
// digits of a telematic field fit in place: a print reads hundreds of thousands of them.
struct TextNumber {
  using Digits = QVarLengthArray<QChar, 24>;
  bool negative = false;
  Digits whole;
  Digits decimals;
  bool hasDigits() const { return !whole.isEmpty() || !decimals.isEmpty(); }
  static QStringView view(const Digits& digits) { return QStringView(digits.data(), digits.size()); }
};

TextNumber readTextNumber(QStringView text) {
  TextNumber number;
  bool signSeen = false;
  bool point = false;
  for (const QChar c : text) {
    if (c == u' ' || c == u'\t') continue;
    const bool started = signSeen || point || number.hasDigits();
    if (c.isDigit() && c.unicode() < 128) {
      (point ? number.decimals : number.whole).append(c);
    } else if ((c == u'-' || c == u'+') && !started) {
      number.negative = c == u'-';
      signSeen = true;
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  return number;
}

} // namespace

double numericValueOf(QStringView text) {
  const TextNumber number = readTextNumber(text);
  if (!number.hasDigits()) return 0.0;
  QString written;
  if (number.negative) written += u'-';
  written += number.whole.isEmpty() ? QStringView(u"0") : TextNumber::view(number.whole);
  written += u'.';
  written += TextNumber::view(number.decimals);
  written += u'0';
  return written.toDouble();
}

qint64 wholeNumericValueOf(QStringView text) {
  const TextNumber number = readTextNumber(text);
  // Beyond 18 digits the value stays at the largest of 18 digits rather than wrapping.
  constexpr qint64 Largest = 999'999'999'999'999'999;
  if (number.whole.size() > 18) return number.negative ? -Largest : Largest;
  qint64 value = 0;
  for (const QChar c : number.whole) value = value * 10 + (c.unicode() - u'0');
  if (!number.decimals.isEmpty() && number.decimals.front() >= u'5') ++value;
  return number.negative ? -value : value;
}

} // namespace zenfo
