// Money. Amounts are stored as doubles in the data files, but every sum, VAT, instalment and
// rounding is done here, on a whole number of ten-thousandths, so results never depend on the
// binary representation of a decimal amount.
#pragma once

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

namespace zenfo {

class Currency {
public:
  static constexpr int64_t UnitsPerEuro = 10000;

  constexpr Currency() = default;

  static constexpr Currency fromUnits(int64_t tenThousandths) { return Currency(tenThousandths); }
  static Currency fromWhole(int64_t euros);

  // The value a stored double stands for: the nearest ten-thousandth of its exact binary value,
  // a tie going to the even one. NaN gives 0; values beyond the range stop at its ends.
  static Currency fromDouble(double value);

  // A plain decimal number, as code writes it: optional sign, digits, and "." or "," before
  // the decimals; no grouping, no blanks. More than four decimals round half to even.
  [[nodiscard]] static std::optional<Currency> fromText(QStringView text);

  static constexpr Currency max() { return Currency(INT64_MAX); }
  static constexpr Currency min() { return Currency(INT64_MIN); }

  constexpr int64_t units() const { return units_; }
  double toDouble() const;
  // "-1234.5600": always four decimals, "." as separator (diagnostics and test output).
  QString toString() const;

  constexpr bool isZero() const { return units_ == 0; }
  constexpr bool isNegative() const { return units_ < 0; }

  // Sums and products that leave the range stop at its ends instead of wrapping.
  Currency operator-() const;
  Currency& operator+=(Currency other);
  Currency& operator-=(Currency other);
  friend Currency operator+(Currency a, Currency b) { return a += b; }
  friend Currency operator-(Currency a, Currency b) { return a -= b; }

  // Products of two amounts keep four decimals, rounded half to even.
  friend Currency operator*(Currency a, Currency b);
  friend Currency operator*(Currency a, int64_t factor);
  friend Currency operator*(int64_t factor, Currency a) { return a * factor; }

  // Quotients keep four decimals, rounded half to even. A zero divisor gives 0.
  friend Currency operator/(Currency a, int64_t divisor);
  friend Currency operator/(Currency a, Currency divisor);

  friend constexpr auto operator<=>(Currency, Currency) = default;
  friend constexpr bool operator==(Currency, Currency) = default;

private:
  constexpr explicit Currency(int64_t units) : units_(units) {}
  int64_t units_ = 0;
};

// Roundings to the cent and to the euro, each as the program's rules state it.

// Int(100 * (v + 0.005)) / 100: half a cent goes up, towards plus infinity also below zero
// (2.255 -> 2.26, -2.255 -> -2.25). The same as Int(100 * v + 0.5) / 100.
Currency roundToCentHalfUp(Currency value);
// Int(100 * v) / 100: cut down to the cent, towards minus infinity.
Currency floorToCent(Currency value);
// Int(v + 0.5): half a euro goes up, also below zero (10.5 -> 11, -10.5 -> -10).
Currency roundToEuroHalfUp(Currency value);
// Int(v) as a whole number, towards minus infinity.
int64_t floorToWhole(Currency value);

// amount x percent / 100, kept to four decimals (rounded half to even).
Currency percentOf(Currency amount, Currency percent);

// The VAT of a line: the taxable amount times the rate over 100, then rounded half up to the
// cent (10.25 at 22% gives 2.26).
Currency lineVat(Currency taxable, Currency ratePercent);

// A gross amount split into taxable amount and VAT at a rate. The net is the gross over
// (1 + rate / 100) rounded half up to the cent, the VAT the rest; when the VAT of that net
// (rounded half up) would make net + VAT exceed the gross by exactly one cent, the VAT is
// that one and the net the rest. Taxable plus VAT always equal the gross.
struct GrossSplit {
  Currency taxable;
  Currency vat;
};
GrossSplit splitGross(Currency gross, Currency ratePercent);

// One instalment of a total paid in `count` equal parts, cut down to the cent; the caller
// adds the remainder (total minus the instalments) to the first one. A count below 1 gives 0.
Currency instalmentShare(Currency total, int count);

} // namespace zenfo
