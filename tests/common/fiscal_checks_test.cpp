#include "common/fiscal_checks.h"

#include "support/message_script.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace zenfo {
namespace {

using Shown = std::vector<test::ShownMessage>;

const test::ShownMessage WrongLength{QStringLiteral("Il codice fiscale è errato"), 48, QString()};
const test::ShownMessage WrongFiscalCode{QStringLiteral("Il codice fiscale non è corretto"), 48, QString()};
const test::ShownMessage WrongVatNumber{QStringLiteral("Il codice fiscale non è corretto"), 64, QString()};

TEST(FiscalCode, CheckCharacterOfThePublishedRule) {
  EXPECT_EQ(fiscalCodeCheckCharacter(u"RSSMRA85T10A562"), u'S');
  EXPECT_EQ(fiscalCodeCheckCharacter(u"BNCGVN70A01H501"), u'H');
  EXPECT_EQ(fiscalCodeCheckCharacter(u"VRDLGU80M41F205"), u'O');
  // Homonym codes replace digits by letters; the same tables value them.
  EXPECT_EQ(fiscalCodeCheckCharacter(u"MRTMTT25D09Z1LM"), u'E');
  EXPECT_TRUE(fiscalCodeCheckCharacter(u"RSSMRA85T10A56 ").isNull());
  EXPECT_TRUE(fiscalCodeCheckCharacter(u"RSSMRA85T10À562").isNull());
}

TEST(FiscalCode, MessagesByCase) {
  struct Case {
    const char* code;
    const char* afterCheck;
    Shown shown;
  };
  const Case cases[] = {
      {"RSSMRA85T10A562S", "RSSMRA85T10A562S", {}},
      {"rssmra85t10a562s", "RSSMRA85T10A562S", {}},
      {"MRTMTT25D09Z1LME", "MRTMTT25D09Z1LME", {}},
      {"RSSMRA85T10A562T", "RSSMRA85T10A562T", {WrongFiscalCode}},
      {"rssmra85t10a562t", "RSSMRA85T10A562T", {WrongFiscalCode}},
      {"RSSMRA85T10A56 S", "RSSMRA85T10A56 S", {WrongFiscalCode}},
      {"RSSMRA85T10A562", "RSSMRA85T10A562", {WrongLength}},
      {"RSSMRA85T10A562SX", "RSSMRA85T10A562SX", {WrongLength}},
      {"123456789012", "123456789012", {WrongLength}},
      {" RSSMRA85T10A562S", " RSSMRA85T10A562S", {WrongLength}}, // the blank counts
      {"", "", {}},
      {"      ", "      ", {}},
      {"                ", "                ", {}},
  };
  for (const Case& c : cases) {
    test::MessageScript messages;
    QString code = QString::fromUtf8(c.code);
    CheckFiscalCode(code);
    EXPECT_EQ(messages.shown(), c.shown) << c.code;
    EXPECT_EQ(messages.beeps(), 0) << c.code;
    EXPECT_EQ(code, QString::fromUtf8(c.afterCheck)) << c.code;
  }
}

TEST(VatNumber, MessagesByCase) {
  struct Case {
    const char* number;
    bool acceptable;
  };
  const Case cases[] = {
      {"00743110157", true},
      {"12345678903", true},
      {"", true},
      {"12345678901", false}, // wrong check digit
      {"00000000000", false}, // its check digit computes to 0
      {"1234567890A", false},
      {"A0000000000", false}, // a letter is never part of a VAT number
      {"0074311015", false},
      {"007431101570", false},
      {"           ", false},
      {"0074311015 ", false},
  };
  for (const Case& c : cases) {
    test::MessageScript messages;
    const QString number = QString::fromLatin1(c.number);
    EXPECT_EQ(isVatNumberAcceptable(number), c.acceptable) << c.number;
    CheckVatNumber(number);
    EXPECT_EQ(messages.shown(), c.acceptable ? Shown{} : Shown{WrongVatNumber}) << c.number;
    EXPECT_EQ(messages.beeps(), c.acceptable ? 0 : 1) << c.number;
  }
}

// What an import tells of a fiscal code before registering it: what the customer window warns
// about, a company's eleven digits checked as its VAT number.
TEST(FiscalCode, WarningsNameTheField) {
  const struct {
    const char* code;
    const char* warning;
  } cases[] = {
      {"RSSMRA85T10A562S", ""},
      {"rssmra85t10a562s", ""},
      {"", ""},
      {"00743110157", ""},
      {"00743110150", "Codice fiscale: la cifra di controllo è errata"},
      {"743110157", "Codice fiscale: deve avere 16 caratteri, o le 11 cifre della partita iva di una società"},
      {"IT007431101", "Codice fiscale: deve avere 11 cifre"},
      {"RSSMRA85T10A562T", "Codice fiscale: il carattere di controllo è errato"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fiscalCodeWarning(QString::fromUtf8(c.code), QStringLiteral("Codice fiscale")), QString::fromUtf8(c.warning))
        << c.code;
}

TEST(VatNumber, EveryWrongCheckDigitIsCaught) {
  const QString body = QStringLiteral("0220126096");
  ASSERT_EQ(vatNumberCheckDigit(body), 1);
  for (char digit = '0'; digit <= '9'; ++digit)
    EXPECT_EQ(isVatNumberAcceptable(body + QLatin1Char(digit)), digit == '1') << digit;
  EXPECT_EQ(vatNumberCheckDigit(u"022012609"), -1);
}

} // namespace
} // namespace zenfo
