/*
 * Pins down how numbers are written and read in the Italian form, with points between thousands
 * and a comma before the decimals. Tables of cases cover formatting by pattern, texts that may not
 * be numeric, and amounts as they are typed; numberText has a plainer form of its own, with a
 * decimal point. One test feeds formatted amounts back to the parser, so formatAmount and
 * parseAmount must be changed together. The tests share no data, but one changes the default
 * locale and has to put it back.
 */
#include "common/numbers.h"

#include "support/qt_printers.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace zenfo {
namespace {

// The result of fromText is used without a test, so pass only texts it accepts, with a point
// before the decimals.
Currency amount(const char* text) { return *Currency::fromText(QString::fromLatin1(text)); }

TEST(formatNumber, PatternsOfTheProgram) {
  struct Case {
    double value;
    // In the pattern the comma groups and the point marks the decimals; the result has them the
    // other way round.
    const char16_t* pattern;
    const char* expected;
  };
  // A 0 prints a digit even when there is none to show, while a # leaves it out: 12 under eight
  // zeros gives 00000012, and 0 under ### gives nothing. Digits beyond the pattern are kept, as
  // with 123456789 under 00000.
  const Case cases[] = {
      {1234.56, u"###,###,##0.00", "1.234,56"},
      {-1234.56, u"###,###,##0.00", "-1.234,56"},
      {0, u"###,###,##0.00", "0,00"},
      {1234567.891, u"###,###,##0.00", "1.234.567,89"},
      {123456789012.5, u"###,###,##0.00", "123.456.789.012,50"}, // wider than the pattern
      {999.995, u"###,##0.00", "1.000,00"},
      {0.5, u"#0.00", "0,50"},
      {2.675, u"#0.00", "2,68"},   // the decimal value, not the binary one below it
      {1.005, u"0.00", "1,01"},
      {-0.004, u"#0.00", "0,00"},  // no "-0,00"
      {1234.5, u"######0.00", "1234,50"},
      {-98765.4, u"#####0.00", "-98765,40"},
      {12, u"00000000", "00000012"},
      {123456789, u"00000", "123456789"},
      {-5, u"00000", "-00005"},
      {0, u"###", ""},
      {0, u"#####", ""},
      {42, u"###", "42"},
      {0.5, u"##0", "1"},          // half away from zero
      {-0.5, u"##0", "-1"},
      {33.3, u"##0", "33"},
      {1234567, u"###,###,###", "1.234.567"},
      {0, u"###,###,###", ""},
      {0, u"#########", ""},
      {3.14159, u"0.0#", "3,14"},
      {3.1, u"0.0#", "3,1"},
      // Literal characters round the placeholders stay.
      {1234.5, u" ###,##0.00", " 1.234,50"},
      {12, u"n 000 ", "n 012 "},
      {-7, u" ##0", "- 7"},
      {0, u" ###", " "},
  };
  for (const Case& c : cases) {
    const QString pattern = QString::fromUtf16(c.pattern);
    EXPECT_EQ(formatNumber(c.value, pattern), QString::fromLatin1(c.expected))
        << c.value << " with " << pattern.toStdString();
  }
}

TEST(formatNumber, ItalianWhateverTheSystemLocale) {
  // A default-constructed QLocale takes the current default, which is what gets restored. The
  // checks are EXPECT, not ASSERT, so that a failure still reaches the restoring line.
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(formatAmount(1234.56), QStringLiteral("1.234,56"));
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
  EXPECT_EQ(formatAmount(-1234.56), QStringLiteral("-1.234,56"));
  QLocale::setDefault(previous);
}

TEST(formatNumber, CurrencyAndIntegersAreFormattedExactly) {
  EXPECT_EQ(formatAmount(amount("-1234.5678")), QStringLiteral("-1.234,57"));
  EXPECT_EQ(formatAmount(amount("0.005")), QStringLiteral("0,01"));
  // Too many digits for a double to hold to the cent, so the amount must be formatted from its
  // exact value.
  EXPECT_EQ(formatAmount(Currency::max()), QStringLiteral("922.337.203.685.477,58"));
  EXPECT_EQ(formatNumber(7, u"00000"), QStringLiteral("00007"));
  // This is 2 to the 53rd plus 1, the first whole number a double cannot hold; passing through one
  // would print a last digit of 2.
  EXPECT_EQ(formatNumber(int64_t(9007199254740993), u"0"), QStringLiteral("9007199254740993"));
  // The smallest int64_t has no positive counterpart, so its sign cannot be removed by negating it
  // in that type.
  EXPECT_EQ(formatNumber(INT64_MIN, u"#,##0"), QStringLiteral("-9.223.372.036.854.775.808"));
}

TEST(formatText, NumericTextsAreFormattedOthersKept) {
  EXPECT_EQ(formatText(QStringLiteral("12"), u"00000"), QStringLiteral("00012"));
  EXPECT_EQ(formatText(QStringLiteral(" 12 "), u"0000"), QStringLiteral("0012"));
  // The text is read as a number first, so its own leading zeros are lost and # does not bring
  // them back.
  EXPECT_EQ(formatText(QStringLiteral("00012"), u"#####"), QStringLiteral("12"));
  EXPECT_EQ(formatText(QStringLiteral("12/A"), u"00000"), QStringLiteral("12/A"));
  // Empty stays empty and is not taken as zero, which would give 00000.
  EXPECT_EQ(formatText(QString(), u"00000"), QString());
  EXPECT_EQ(formatText(QStringLiteral("1234,5"), u"#0.00"), QStringLiteral("1234,50"));
  // Longer than any amount: every digit is kept.
  EXPECT_EQ(formatText(QStringLiteral("123456789012345678"), u"00000000000000000000"),
            QStringLiteral("00123456789012345678"));
}

TEST(parseAmount, AcceptsTheTypedForms) {
  struct Case {
    const char* typed;
    const char* value;
  };
  // A lone point is read by what surrounds it: 1.234 is a thousand and more, since three digits
  // follow, but 12.34 and 0.125 are decimals. Four decimals are kept, so 0,00015 rounds to 0.0002
  // and 0,00001 to 0.
  const Case cases[] = {
      {"1234,56", "1234.56"},   {"1.234,56", "1234.56"},    {"1234.56", "1234.56"},
      {"-12,5", "-12.5"},       {",5", "0.5"},              {" 7 ", "7"},
      {"1.234", "1234"},        {"12.345.678", "12345678"}, {"0.125", "0.125"},
      {"12.34", "12.34"},       {"+3", "3"},                {"5,", "5"},
      {"-1.234.567,89", "-1234567.89"}, {"0,00001", "0"},   {"0,00015", "0.0002"},
      // As figures are copied from invoices, mails and English exports.
      {"€ 1.234,56", "1234.56"}, {"1.234,56 €", "1234.56"}, {"€5", "5"},
      {"1 234,56", "1234.56"},  {"1\u00A0234,56", "1234.56"}, {"-1\u202F234\u202F567", "-1234567"},
      {"1,234.56", "1234.56"},  {"-1,234,567.8", "-1234567.8"}, {"1.234,56\n", "1234.56"},
  };
  for (const Case& c : cases) {
    // No case expects 99, so a parse that returned true without storing anything would be noticed.
    Currency out = Currency::fromWhole(99);
    EXPECT_TRUE(parseAmount(QString::fromUtf8(c.typed), out)) << c.typed;
    EXPECT_EQ(out, amount(c.value)) << c.typed;
  }
}

TEST(parseAmount, RefusesAndLeavesTheValueAlone) {
  for (const char* typed : {"", "   ", "abc", "12a", "1,2,3", "12.34,5", "1.2.3", "1.234.5", "-",
                            ",", "1e3", "--5", "12,3.4", "0.123,4", "99999999999999999999",
                            // blanks or commas that do not group thousands, a sign in the way
                            "12 34", "1 2345", "1 234.56", "1 234 5,6", "1,23.56", "1,2345.6",
                            "1,234.56.7", "€ € 5", "5 € 5", "€", "(100)", "100-", "1,5e3"}) {
    Currency out = Currency::fromWhole(99);
    EXPECT_FALSE(parseAmount(QString::fromUtf8(typed), out)) << typed;
    EXPECT_EQ(out, Currency::fromWhole(99)) << typed;
  }
}

TEST(parseAmount, RoundTripsFormattedAmounts) {
  // c counts cents and Currency units are ten-thousandths, hence the 100. The values run from
  // -1.500.000,00 to 1.500.000,00, and the uneven step varies the cents. Whole cents are needed,
  // because formatAmount writes two decimals and anything finer would not come back.
  for (int64_t c = -150000000; c <= 150000000; c += 99991) {
    const Currency value = Currency::fromUnits(c * 100);
    Currency back;
    ASSERT_TRUE(parseAmount(formatAmount(value), back)) << formatAmount(value).toStdString();
    ASSERT_EQ(back, value);
  }
  // The other direction, from text to value and back, including a sign on an amount below one.
  for (const char* typed : {"-0,01", "0,99", "-999.999,99", "1.000,00"}) {
    Currency value;
    ASSERT_TRUE(parseAmount(QString::fromLatin1(typed), value));
    EXPECT_EQ(formatAmount(value), QString::fromLatin1(typed));
  }
}

// The blank stands where a minus sign would be. 0.1 + 0.2 prints as 0.3, so the tail of the binary
// sum is rounded away.
TEST(NumberText, LeadingBlankForNonNegativePointForDecimals) {
  EXPECT_EQ(numberText(22), QStringLiteral(" 22"));
  EXPECT_EQ(numberText(-5), QStringLiteral("-5"));
  EXPECT_EQ(numberText(4.5), QStringLiteral(" 4.5"));
  EXPECT_EQ(numberText(0), QStringLiteral(" 0"));
  EXPECT_EQ(numberText(0.1 + 0.2), QStringLiteral(" 0.3"));
  EXPECT_EQ(numberText(-0.25), QStringLiteral("-0.25"));
  EXPECT_EQ(numberText(12345678), QStringLiteral(" 12345678"));
}

} // namespace
} // namespace zenfo
