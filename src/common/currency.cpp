#include "common/currency.h"

#include <cmath>
#include <limits>

namespace zenfo {

namespace {

using Wide = __int128;

constexpr int64_t UnitsPerCent = Currency::UnitsPerEuro / 100;

Currency saturated(Wide units) {
  if (units > INT64_MAX) return Currency::max();
  if (units < INT64_MIN) return Currency::min();
  return Currency::fromUnits(static_cast<int64_t>(units));
}

Wide floorDiv(Wide num, Wide den) {
  if (den < 0) {
    num = -num;
    den = -den;
  }
  Wide q = num / den;
  if (num % den != 0 && num < 0) --q;
  return q;
}

// num / den rounded to the nearest whole number, a tie to the even one.
Wide divRoundHalfEven(Wide num, Wide den) {
  if (den < 0) {
    num = -num;
    den = -den;
  }
  const Wide q = floorDiv(num, den);
  const Wide twiceRem = 2 * (num - q * den);
  if (twiceRem > den || (twiceRem == den && (q & 1) != 0)) return q + 1;
  return q;
}

} // namespace

Currency Currency::fromWhole(int64_t euros) { return saturated(Wide(euros) * UnitsPerEuro); }

Currency Currency::fromDouble(double value) {
  if (std::isnan(value)) return Currency();
  constexpr double limit = 922337203685477.5807;
  if (value >= limit) return max();
  if (value <= -limit) return min();

  // Most stored amounts are nought: no need to take them apart.
  if (value == 0) return Currency();

  // The double is m * 2^e exactly; scale by 10000 and shift in 128 bits, so the rounding sees
  // the stored value itself and not a product already rounded by the FPU.
  int exponent = 0;
  const double fraction = std::frexp(value, &exponent);
  const auto mantissa = static_cast<int64_t>(std::ldexp(fraction, 53));
  exponent -= 53;
  const Wide scaled = Wide(mantissa) * UnitsPerEuro;
  if (exponent >= 0) return saturated(scaled << exponent); // not reached below the limit
  const int shift = -exponent;
  if (shift > 120) return Currency(); // far below a ten-thousandth
  // Division by a power of two, rounded half to even: the shift floors (an arithmetic shift, for
  // negative amounts too), the bits shifted out are the remainder.
  const Wide quotient = scaled >> shift;
  const Wide remainder = scaled - (quotient << shift);
  const Wide half = Wide(1) << (shift - 1);
  const bool up = remainder > half || (remainder == half && (quotient & 1) != 0);
  return saturated(up ? quotient + 1 : quotient);
}

std::optional<Currency> Currency::fromText(QStringView text) {
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i] == u'-';
    ++i;
  }
  Wide whole = 0;
  Wide fraction = 0; // in units of 10^-fractionDigits
  int fractionDigits = 0;
  bool anyDigit = false;
  bool inFraction = false;
  constexpr Wide tooLarge = Wide(1) << 100;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'.' || c == u',') {
      if (inFraction) return std::nullopt;
      inFraction = true;
      continue;
    }
    if (c < u'0' || c > u'9') return std::nullopt;
    anyDigit = true;
    const int digit = c.unicode() - u'0';
    if (!inFraction) {
      whole = whole * 10 + digit;
      if (whole > tooLarge) return std::nullopt;
    } else if (fractionDigits < 30) {
      fraction = fraction * 10 + digit;
      ++fractionDigits;
    }
  }
  if (!anyDigit) return std::nullopt;

  Wide pow10 = 1;
  for (int k = 0; k < fractionDigits; ++k) pow10 *= 10;
  Wide units = whole * UnitsPerEuro + divRoundHalfEven(fraction * UnitsPerEuro, pow10);
  if (negative) units = -units;
  if (units > INT64_MAX || units < INT64_MIN) return std::nullopt;
  return Currency(static_cast<int64_t>(units));
}

double Currency::toDouble() const {
  // Both operands are exact doubles for every amount the program meets, and the division is
  // correctly rounded, so the result is the double nearest to the decimal value.
  return static_cast<double>(units_) / UnitsPerEuro;
}

QString Currency::toString() const {
  const Wide magnitude = units_ < 0 ? -Wide(units_) : Wide(units_);
  const auto whole = static_cast<unsigned long long>(magnitude / UnitsPerEuro);
  const auto rest = static_cast<unsigned>(magnitude % UnitsPerEuro);
  return QStringLiteral("%1%2.%3")
      .arg(units_ < 0 ? QStringLiteral("-") : QString())
      .arg(whole)
      .arg(rest, 4, 10, QLatin1Char('0'));
}

Currency Currency::operator-() const { return saturated(-Wide(units_)); }

Currency& Currency::operator+=(Currency other) {
  *this = saturated(Wide(units_) + other.units_);
  return *this;
}

Currency& Currency::operator-=(Currency other) {
  *this = saturated(Wide(units_) - other.units_);
  return *this;
}

Currency operator*(Currency a, Currency b) {
  return saturated(divRoundHalfEven(Wide(a.units_) * b.units_, Currency::UnitsPerEuro));
}

Currency operator*(Currency a, int64_t factor) { return saturated(Wide(a.units_) * factor); }

Currency operator/(Currency a, int64_t divisor) {
  if (divisor == 0) return Currency();
  return saturated(divRoundHalfEven(a.units_, divisor));
}

Currency operator/(Currency a, Currency divisor) {
  if (divisor.units_ == 0) return Currency();
  return saturated(divRoundHalfEven(Wide(a.units_) * Currency::UnitsPerEuro, divisor.units_));
}

Currency roundToCentHalfUp(Currency value) {
  return saturated(floorDiv(Wide(value.units()) + UnitsPerCent / 2, UnitsPerCent) * UnitsPerCent);
}

Currency floorToCent(Currency value) {
  return saturated(floorDiv(value.units(), UnitsPerCent) * UnitsPerCent);
}

Currency roundToEuroHalfUp(Currency value) {
  const Wide euros = floorDiv(Wide(value.units()) + Currency::UnitsPerEuro / 2, Currency::UnitsPerEuro);
  return saturated(euros * Currency::UnitsPerEuro);
}

int64_t floorToWhole(Currency value) {
  return static_cast<int64_t>(floorDiv(value.units(), Currency::UnitsPerEuro));
}

Currency percentOf(Currency amount, Currency percent) {
  // amount * percent / 100 in one exact quotient, then rounded once.
  return saturated(
      divRoundHalfEven(Wide(amount.units()) * percent.units(), Wide(Currency::UnitsPerEuro) * 100));
}

Currency lineVat(Currency taxable, Currency ratePercent) {
  return roundToCentHalfUp(percentOf(taxable, ratePercent));
}

GrossSplit splitGross(Currency gross, Currency ratePercent) {
  // Net in cents = Int(100 * (G / (1 + R / 100)) + 0.5), worked out as one exact fraction of
  // the units: (2 * 10^4 * g + (10^6 + r)) / (2 * (10^6 + r)).
  const Wide base = Wide(100) * Currency::UnitsPerEuro + ratePercent.units();
  if (base <= 0) return {gross, Currency()};
  const Wide netCents = floorDiv(Wide(2) * 10000 * gross.units() + base, 2 * base);
  const Currency net = saturated(netCents * UnitsPerCent);

  const Currency vatOfNet = lineVat(net, ratePercent);
  if (net + vatOfNet - gross == Currency::fromUnits(UnitsPerCent))
    return {gross - vatOfNet, vatOfNet};
  return {net, gross - net};
}

Currency instalmentShare(Currency total, int count) {
  if (count < 1) return Currency();
  return floorToCent(total / count);
}

} // namespace zenfo
