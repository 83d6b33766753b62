/*
 * Checks the fixed-point money type, which counts whole ten-thousandths in an integer, and the
 * rounding, VAT and instalment functions built on it. The cases start with conversion from double
 * and text, go on to arithmetic, and end with the business calculations. Two rounding rules run
 * side by side: conversions, products, quotients and percentages keep four decimals with ties to
 * even, while cent and euro amounts round half up, towards plus infinity. Most expected values are
 * written as decimal text, so those checks also depend on the text parser.
 */
#include "common/currency.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace zenfo {
namespace {

// One cent is 100 units, so cents(225) holds 22500 units, or 2.25.
Currency cents(int64_t c) { return Currency::fromUnits(c * 100); }
// The parse result is dereferenced unchecked, so pass only literals that fromText accepts.
Currency text(const char* t) { return *Currency::fromText(QString::fromLatin1(t)); }

// Rounding has to follow the exact binary value of the double. Multiplying by 10000 first can
// itself round onto a tie and so hide which side the stored value lies on.
TEST(CurrencyFromDouble, RoundsTheStoredValueToTheNearestTenThousandth) {
  struct Case {
    double stored;
    // Expected result in ten-thousandths, so 22550 means 2.2550.
    int64_t units;
  };
  const Case cases[] = {
      {0.1, 1000},
      {2.255, 22550},        // stored just below 2.255, still 2.2550 at four decimals
      {2.675, 26750},
      {-1234.56, -12345600},
      {0.00004, 0},
      {0.00006, 1},
      {1.00025, 10003},      // stored just above the tie, though x * 10000 lands on it
      {0.03125, 312},        // an exact binary tie: to the even neighbour
      {0.09375, 938},
      {-0.03125, -312},
      {-0.09375, -938},      // a negative tie to the even neighbour, away from nought
      {-0.00006, -1},
      {-0.00004, 0},
      {-1.00025, -10003},
      {0.0, 0},
      {-0.0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Currency::fromDouble(c.stored).units(), c.units) << c.stored;
}

// Doubles beyond the range clamp to the nearer end, and NaN becomes zero.
TEST(CurrencyFromDouble, OutOfRangeAndNaNDoNotWrap) {
  EXPECT_EQ(Currency::fromDouble(1e300), Currency::max());
  EXPECT_EQ(Currency::fromDouble(-1e300), Currency::min());
  EXPECT_EQ(Currency::fromDouble(std::nan("")), Currency());
}

TEST(CurrencyFromDouble, StoredAmountsComeBackUnchanged) {
  // The step of 37 shares no factor with 100, so the loop meets every cent ending between -2000.00
  // and 2000.00.
  for (int64_t c = -200000; c <= 200000; c += 37) {
    const Currency amount = cents(c);
    EXPECT_EQ(Currency::fromDouble(amount.toDouble()), amount) << c;
  }
}

TEST(CurrencyArithmetic, ManyStoredTenthsAddUpExactly) {
  Currency sum;
  double doubleSum = 0;
  for (int i = 0; i < 100000; ++i) {
    // Each 0.1 becomes exactly 1000 units, so 100000 of them make 100000000 units, which is 10000.
    sum += Currency::fromDouble(0.1);
    doubleSum += 0.1;
  }
  EXPECT_EQ(sum, Currency::fromWhole(10000));
  EXPECT_NE(doubleSum, 10000.0); // why sums are never kept in double
}

TEST(CurrencyArithmetic, ProductsAndQuotientsKeepFourDecimalsHalfToEven) {
  EXPECT_EQ(Currency::fromUnits(1) * text("0.5"), Currency());                  // 0.00005 -> 0
  EXPECT_EQ(Currency::fromUnits(3) * text("0.5"), Currency::fromUnits(2));      // 0.00015 -> 0.0002
  // The exact product is -1.5 units, and the tie goes to the even -2.
  EXPECT_EQ(text("-0.0003") * text("0.5"), Currency::fromUnits(-2));
  EXPECT_EQ(text("12.5") * 3, text("37.5"));
  EXPECT_EQ(Currency::fromWhole(1) / 3, text("0.3333"));
  EXPECT_EQ(Currency::fromWhole(2) / 3, text("0.6667"));
  EXPECT_EQ(Currency::fromUnits(5) / 2, Currency::fromUnits(2));                // 2.5 -> 2
  EXPECT_EQ(Currency::fromUnits(7) / 2, Currency::fromUnits(4));                // 3.5 -> 4
  EXPECT_EQ(Currency::fromUnits(-7) / 2, Currency::fromUnits(-4));
  EXPECT_EQ(Currency::fromWhole(100) / text("7.5"), text("13.3333"));
  // Dividing by zero yields zero.
  EXPECT_EQ(Currency::fromWhole(5) / 0, Currency());
}

TEST(CurrencyArithmetic, OverflowStopsAtTheEndsOfTheRange) {
  EXPECT_EQ(Currency::max() + Currency::fromUnits(1), Currency::max());
  EXPECT_EQ(Currency::min() - Currency::fromUnits(1), Currency::min());
  EXPECT_EQ(-Currency::min(), Currency::max());
  EXPECT_EQ(Currency::max() * 2, Currency::max());
  // The clamp follows the sign of the true result, so a positive times a negative ends at the
  // minimum.
  EXPECT_EQ(Currency::max() * Currency::fromWhole(-2), Currency::min());
}

// Either a point or a comma may mark the decimals. Exponents, spaces and grouping are refused, and
// a number too large gives no value, unlike the clamping of fromDouble.
TEST(CurrencyFromText, ReadsPlainDecimalNumbers) {
  EXPECT_EQ(Currency::fromText(u"12.5"), Currency::fromUnits(125000));
  EXPECT_EQ(Currency::fromText(u"-0,0001"), Currency::fromUnits(-1));
  EXPECT_EQ(Currency::fromText(u"+7"), Currency::fromWhole(7));
  EXPECT_EQ(Currency::fromText(u"1.23456"), Currency::fromUnits(12346));
  EXPECT_EQ(Currency::fromText(u"1.23455"), Currency::fromUnits(12346)); // tie to even
  // 12346.5 units is a tie whose even neighbour lies below; in the line above, 12345.5 goes up to
  // the same 12346.
  EXPECT_EQ(Currency::fromText(u"1.23465"), Currency::fromUnits(12346));
  for (const char16_t* bad : {u"", u"-", u".", u"1.2.3", u"1e5", u"12a", u" 1", u"1 000",
                              u"99999999999999999999"})
    EXPECT_FALSE(Currency::fromText(bad).has_value()) << QString::fromUtf16(bad).toStdString();
}

// Half up means towards plus infinity, so -2.255 becomes -2.25 and -10.5 becomes -10. Flooring
// goes towards minus infinity, so even -0.0001 drops to -0.01.
TEST(CurrencyRounding, CentAndEuroRoundingsFollowInt) {
  struct Case {
    const char* value;
    const char* halfUpCent;
    const char* floorCent;
    const char* halfUpEuro;
  };
  const Case cases[] = {
      {"2.255", "2.26", "2.25", "2"},
      {"-2.255", "-2.25", "-2.26", "-2"},
      {"2.2549", "2.25", "2.25", "2"},
      {"10.5", "10.5", "10.5", "11"},
      {"-10.5", "-10.5", "-10.5", "-10"},
      {"10.49", "10.49", "10.49", "10"},
      {"-0.0001", "0", "-0.01", "0"},
  };
  for (const Case& c : cases) {
    const Currency v = text(c.value);
    EXPECT_EQ(roundToCentHalfUp(v), text(c.halfUpCent)) << c.value;
    EXPECT_EQ(floorToCent(v), text(c.floorCent)) << c.value;
    EXPECT_EQ(roundToEuroHalfUp(v), text(c.halfUpEuro)) << c.value;
  }
  EXPECT_EQ(floorToWhole(text("-0.5")), -1);
  EXPECT_EQ(floorToWhole(text("7.9999")), 7);
}

TEST(CurrencyVat, LineVatRoundsHalfUpToTheCent) {
  struct Case {
    const char* taxable;
    const char* rate;
    const char* vat;
  };
  const Case cases[] = {
      {"10.25", "22", "2.26"},   // 2.255 goes up
      {"0.02", "22", "0"},       // 0.0044
      {"0.05", "10", "0.01"},    // 0.005 goes up
      {"100", "22", "22"},
      {"33.33", "10", "3.33"},
      {"1234.56", "4", "49.38"},
      {"-10.25", "22", "-2.25"}, // credit notes: the half cent goes towards plus infinity
      {"1000", "0", "0"},
      {"99.99", "5.5", "5.5"},   // 5.49945
  };
  for (const Case& c : cases)
    EXPECT_EQ(lineVat(text(c.taxable), text(c.rate)), text(c.vat)) << c.taxable << " at " << c.rate;
}

TEST(CurrencyVat, PercentOfKeepsFourDecimalsHalfToEven) {
  // Half of one unit is a tie between 0 and 1 and goes to the even 0.
  EXPECT_EQ(percentOf(Currency::fromUnits(1), Currency::fromWhole(50)), Currency());
  EXPECT_EQ(percentOf(Currency::fromUnits(3), Currency::fromWhole(50)), Currency::fromUnits(2));
  EXPECT_EQ(percentOf(text("10.25"), Currency::fromWhole(22)), text("2.255"));
}

TEST(CurrencyVat, SplitGrossMatchesTheWorkedExamples) {
  const Currency rate = Currency::fromWhole(22);
  GrossSplit s = splitGross(Currency::fromWhole(100), rate);
  EXPECT_EQ(s.taxable, text("81.97"));
  EXPECT_EQ(s.vat, text("18.03"));
  // 10.66 + VAT(10.66) = 10.66 + 2.35 exceeds 13.00 by one cent: the VAT wins.
  s = splitGross(Currency::fromWhole(13), rate);
  // The taxable part is what the VAT leaves, 13.00 - 2.35. Recomputing VAT on 10.65 would give
  // 2.34, so the returned pair must be kept together.
  EXPECT_EQ(s.taxable, text("10.65"));
  EXPECT_EQ(s.vat, text("2.35"));
}

TEST(CurrencyVat, SplitGrossAlwaysAddsUpToTheGross) {
  for (const int rate : {4, 5, 10, 22}) {
    for (int64_t c = -5000; c <= 50000; c += 7) {
      const Currency gross = cents(c);
      const GrossSplit s = splitGross(gross, Currency::fromWhole(rate));
      ASSERT_EQ(s.taxable + s.vat, gross) << c << " at " << rate;
      // Flooring leaves an amount unchanged only when it is already whole cents, which is what
      // this proves of the taxable part.
      ASSERT_EQ(floorToCent(s.taxable), s.taxable) << c << " at " << rate;
    }
  }
}

// Cutting the share down means the remainder is never negative here. For 100 in 3, the share is
// 33.33, the first instalment takes the spare cent as 33.34, and 33.34 + 66.66 gives 100.
TEST(CurrencyInstalments, ShareIsCutToTheCentAndTheRemainderFitsTheFirst) {
  struct Case {
    const char* total;
    int count;
    const char* share;
  };
  const Case cases[] = {
      {"100", 3, "33.33"}, {"10", 4, "2.5"},  {"0.05", 4, "0.01"},
      {"1000", 1, "1000"}, {"99.99", 2, "49.99"}, {"100", 0, "0"},
  };
  for (const Case& c : cases) {
    const Currency total = text(c.total);
    const Currency share = instalmentShare(total, c.count);
    EXPECT_EQ(share, text(c.share)) << c.total << " / " << c.count;
    // A count of 0 gives a zero share and has no first instalment to check.
    if (c.count > 0) {
      const Currency first = share + (total - share * c.count);
      EXPECT_EQ(first + share * (c.count - 1), total);
      EXPECT_GE(first, share);
    }
  }
}

} // namespace
} // namespace zenfo
