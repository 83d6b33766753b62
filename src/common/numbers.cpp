#include "common/numbers.h"

#include <QList>

#include <charconv>
#include <cmath>
#include <string>

namespace zenfo {

namespace {

// A number as decimal digits, so that formatting rounds the decimal value the operator typed
// and never a binary approximation of it.
struct DecimalDigits {
  bool negative = false;
  std::string whole;    // may be empty or carry leading zeros
  std::string fraction; // may be empty or carry trailing zeros
};

DecimalDigits digitsOf(int64_t value) {
  DecimalDigits d;
  d.negative = value < 0;
  // Through unsigned so that INT64_MIN keeps its magnitude.
  const uint64_t magnitude = d.negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  d.whole = std::to_string(magnitude);
  return d;
}

DecimalDigits digitsOf(Currency value) {
  DecimalDigits d;
  d.negative = value.isNegative();
  const uint64_t magnitude =
      d.negative ? 0 - static_cast<uint64_t>(value.units()) : static_cast<uint64_t>(value.units());
  d.whole = std::to_string(magnitude / Currency::UnitsPerEuro);
  d.fraction = std::to_string(magnitude % Currency::UnitsPerEuro);
  d.fraction.insert(0, 4 - d.fraction.size(), '0');
  return d;
}

// A double at 15 significant digits, the precision a stored amount is meant to have.
DecimalDigits digitsOf(double value) {
  DecimalDigits d;
  if (!std::isfinite(value) || value == 0) {
    d.whole = "0";
    return d;
  }
  char buffer[40];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  const std::string text(buffer, result.ptr);
  // "-d.dddddddddddddde+XX"
  std::size_t i = 0;
  if (text[i] == '-') {
    d.negative = true;
    ++i;
  }
  const std::size_t e = text.find('e');
  std::string mantissa;
  for (std::size_t k = i; k < e; ++k)
    if (text[k] != '.') mantissa += text[k];
  const int pointAt = std::stoi(text.substr(e + 1)) + 1; // digits before the decimal point
  const int n = static_cast<int>(mantissa.size());
  if (pointAt <= 0) {
    d.fraction = std::string(-pointAt, '0') + mantissa;
  } else if (pointAt >= n) {
    d.whole = mantissa + std::string(pointAt - n, '0');
  } else {
    d.whole = mantissa.substr(0, pointAt);
    d.fraction = mantissa.substr(pointAt);
  }
  return d;
}

struct Pattern {
  bool grouping = false;
  int minWhole = 0;    // placeholders from the first "0" up to the decimal point
  int minFraction = 0; // decimal placeholders up to the last "0"
  int maxFraction = 0; // decimal placeholders
};

Pattern parsePattern(QStringView pattern) {
  Pattern p;
  const qsizetype point = pattern.indexOf(u'.');
  const QStringView wholePart = point < 0 ? pattern : pattern.left(point);
  const QStringView fractionPart = point < 0 ? QStringView() : pattern.mid(point + 1);
  bool zeroSeen = false;
  for (const QChar c : wholePart) {
    if (c == u',') {
      p.grouping = true;
    } else if (c == u'0' || c == u'#') {
      zeroSeen = zeroSeen || c == u'0';
      if (zeroSeen) ++p.minWhole;
    }
  }
  for (const QChar c : fractionPart) {
    if (c == u'0' || c == u'#') {
      ++p.maxFraction;
      if (c == u'0') p.minFraction = p.maxFraction;
    }
  }
  return p;
}

// Rounds half away from zero to `places` decimals, working on the digits.
void roundTo(DecimalDigits& d, int places) {
  if (static_cast<int>(d.fraction.size()) <= places) return;
  const bool up = d.fraction[places] >= '5';
  d.fraction.resize(places);
  if (!up) return;
  std::string all = d.whole + d.fraction;
  int k = static_cast<int>(all.size()) - 1;
  for (; k >= 0; --k) {
    if (all[k] == '9') {
      all[k] = '0';
    } else {
      ++all[k];
      break;
    }
  }
  if (k < 0) all.insert(all.begin(), '1');
  const std::size_t wholeSize = all.size() - d.fraction.size();
  d.whole = all.substr(0, wholeSize);
  d.fraction = all.substr(wholeSize);
}

bool isPlaceholder(QChar c) { return c == u'0' || c == u'#' || c == u',' || c == u'.'; }

QString render(DecimalDigits d, QStringView pattern);

// A mask's literal characters before its first placeholder and after its last one (a blank that
// keeps a column apart, a unit) are written as they stand, the sign before them.
QString renderWithLiterals(const DecimalDigits& d, QStringView pattern) {
  qsizetype first = 0;
  while (first < pattern.size() && !isPlaceholder(pattern[first])) ++first;
  if (first == pattern.size()) return pattern.toString();
  qsizetype last = pattern.size() - 1;
  while (!isPlaceholder(pattern[last])) --last;
  QString body = render(d, pattern.mid(first, last - first + 1));
  QString sign;
  if (body.startsWith(u'-')) {
    sign = QStringLiteral("-");
    body.remove(0, 1);
  }
  return sign + pattern.left(first).toString() + body + pattern.mid(last + 1).toString();
}

QString render(DecimalDigits d, QStringView pattern) {
  if (!pattern.isEmpty() && (!isPlaceholder(pattern.front()) || !isPlaceholder(pattern.back())))
    return renderWithLiterals(d, pattern);
  const Pattern p = parsePattern(pattern);
  roundTo(d, p.maxFraction);
  while (static_cast<int>(d.fraction.size()) > p.minFraction && d.fraction.back() == '0')
    d.fraction.pop_back();
  if (static_cast<int>(d.fraction.size()) < p.minFraction)
    d.fraction.append(p.minFraction - d.fraction.size(), '0');
  const std::size_t firstSignificant = d.whole.find_first_not_of('0');
  d.whole.erase(0, firstSignificant == std::string::npos ? d.whole.size() : firstSignificant);
  const bool isZero =
      d.whole.empty() && d.fraction.find_first_not_of('0') == std::string::npos;
  if (static_cast<int>(d.whole.size()) < p.minWhole)
    d.whole.insert(0, p.minWhole - d.whole.size(), '0');

  std::string out;
  if (d.negative && !isZero) out += '-';
  for (std::size_t k = 0; k < d.whole.size(); ++k) {
    if (p.grouping && k > 0 && (d.whole.size() - k) % 3 == 0) out += '.';
    out += d.whole[k];
  }
  if (!d.fraction.empty()) out += ',' + d.fraction;
  return QString::fromLatin1(out);
}

bool allDigits(QStringView text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// "1.234", "12.345.678": thousands separated by dots (or by `separator`), the first group of
// one to three digits without a leading zero.
bool isGroupedWhole(QStringView text, QChar separator = u'.') {
  const auto groups = text.split(separator);
  if (groups.size() < 2) return false;
  const QStringView first = groups.front();
  if (!allDigits(first) || first.size() > 3 || first[0] == u'0') return false;
  for (qsizetype k = 1; k < groups.size(); ++k)
    if (groups[k].size() != 3 || !allDigits(groups[k])) return false;
  return true;
}

} // namespace

QString formatNumber(double value, QStringView pattern) { return render(digitsOf(value), pattern); }

QString formatNumber(Currency value, QStringView pattern) { return render(digitsOf(value), pattern); }

QString formatInteger(int64_t value, QStringView pattern) { return render(digitsOf(value), pattern); }

QString formatText(const QString& text, QStringView pattern) {
  // Whole numbers go digit by digit, so long codes (17 digits) keep every digit.
  const QStringView trimmed = QStringView(text).trimmed();
  QStringView digits = trimmed;
  bool negative = false;
  if (!digits.isEmpty() && (digits[0] == u'-' || digits[0] == u'+')) {
    negative = digits[0] == u'-';
    digits = digits.mid(1);
  }
  if (allDigits(digits)) {
    DecimalDigits d;
    d.negative = negative;
    d.whole = digits.toLatin1().toStdString();
    return render(d, pattern);
  }
  Currency value;
  if (parseAmount(text, value)) return formatNumber(value, pattern);
  return text;
}

QString formatAmount(Currency value) { return formatNumber(value, AmountPattern); }

QString formatAmount(double value) { return formatNumber(value, AmountPattern); }

namespace {

// The blanks that group thousands in figures copied from documents and mails: a space, a
// no-break space, a narrow no-break space.
bool isGroupingBlank(QChar c) { return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F); }

// A figure as an office copies it, made plain: a euro sign before or after it dropped, blanks
// that group its thousands taken out ("1 234,56"), an English figure ("1,234.56") turned to the
// Italian form. Blanks anywhere else, or grouping that is not by thousands, are left for the
// reading to refuse.
QString plainFigure(QStringView text) {
  QString body = text.toString();
  for (QChar& c : body)
    if (isGroupingBlank(c)) c = u' ';
  body = body.trimmed();
  if (body.startsWith(u'\u20AC')) {
    body = body.mid(1).trimmed();
  } else if (body.endsWith(u'\u20AC')) {
    body.chop(1);
    body = body.trimmed();
  }

  if (body.contains(u' ')) {
    QStringView figure = body;
    if (!figure.isEmpty() && (figure[0] == u'-' || figure[0] == u'+')) figure = figure.mid(1);
    const qsizetype comma = figure.indexOf(u',');
    const QStringView whole = comma >= 0 ? figure.left(comma) : figure;
    if (!isGroupedWhole(whole, u' ')) return body;  // refused as it stands
    body.remove(u' ');
  }

  // "1,234.56", "1,234,567.8": commas that group thousands and one point after them.
  const qsizetype point = body.indexOf(u'.');
  if (point > 0 && body.indexOf(u'.', point + 1) < 0 && body.lastIndexOf(u',', point) >= 0 &&
      body.indexOf(u',', point) < 0) {
    QStringView whole = QStringView(body).left(point);
    if (whole[0] == u'-' || whole[0] == u'+') whole = whole.mid(1);
    if (isGroupedWhole(whole, u',')) {
      body.remove(u',');
      body[body.indexOf(u'.')] = u',';
    }
  }
  return body;
}

} // namespace

bool parseAmount(const QString& text, Currency& out) {
  const QString plain = plainFigure(text);
  QStringView body = plain;
  bool negative = false;
  if (!body.isEmpty() && (body[0] == u'-' || body[0] == u'+')) {
    negative = body[0] == u'-';
    body = body.mid(1);
  }

  QStringView whole;
  QStringView fraction;
  const qsizetype comma = body.indexOf(u',');
  if (comma >= 0) {
    if (body.indexOf(u',', comma + 1) >= 0) return false;
    whole = body.left(comma);
    fraction = body.mid(comma + 1);
    if (whole.contains(u'.') && !isGroupedWhole(whole)) return false;
  } else if (body.contains(u'.') && !isGroupedWhole(body)) {
    const qsizetype point = body.indexOf(u'.');
    if (body.indexOf(u'.', point + 1) >= 0) return false;
    whole = body.left(point);
    fraction = body.mid(point + 1);
  } else {
    whole = body;
  }

  QString plainWhole = whole.toString();
  plainWhole.remove(u'.');
  if (plainWhole.isEmpty() && fraction.isEmpty()) return false;
  if (!plainWhole.isEmpty() && !allDigits(plainWhole)) return false;
  if (!fraction.isEmpty() && !allDigits(fraction)) return false;

  const QString canonical = (negative ? QStringLiteral("-") : QString()) +
                            (plainWhole.isEmpty() ? QStringLiteral("0") : plainWhole) +
                            QLatin1Char('.') + fraction.toString();
  const std::optional<Currency> value = Currency::fromText(canonical);
  if (!value) return false;
  out = *value;
  return true;
}

QString numberText(double value) {
  DecimalDigits d = digitsOf(value);
  while (!d.fraction.empty() && d.fraction.back() == '0') d.fraction.pop_back();
  const std::size_t firstSignificant = d.whole.find_first_not_of('0');
  d.whole.erase(0, firstSignificant == std::string::npos ? d.whole.size() : firstSignificant);
  if (d.whole.empty()) d.whole = "0";
  const bool isZero = d.whole == "0" && d.fraction.empty();
  std::string out(1, d.negative && !isZero ? '-' : ' ');
  out += d.whole;
  if (!d.fraction.empty()) out += '.' + d.fraction;
  return QString::fromLatin1(out);
}

} // namespace zenfo
