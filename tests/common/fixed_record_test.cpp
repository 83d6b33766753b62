#include "common/telematic/fixed_file_check.h"
#include "common/telematic/fixed_record.h"
#include "common/telematic/telematic_checks.h"

#include <gtest/gtest.h>

namespace zenfo {
namespace {

QString blanks(int n) { return QString(n, u' '); }

// The pairs a record holds, as code + value pieces, from column 90.
QStringList pairPieces(const FixedRecord& record) {
  QStringList pieces;
  for (int i = 0; i < record.pairCount(); ++i)
    pieces << record.data().mid(FirstPairColumn - 1 + i * PairWidth, PairWidth);
  return pieces;
}

TEST(FixedRecord, PairFormsByTextLength) {
  const QString t16 = QStringLiteral("ABCDEFGHIJKLMNOP");
  const QString t31 = t16 + QStringLiteral("QRSTUVWXYZ01234");
  struct Case {
    QString value;
    PairForm form;
    QStringList pieces;
  };
  const Case cases[] = {
      {QString(), PairForm::Left, {"CC000001" + blanks(16)}},
      {QString(), PairForm::Long, {"CC000001" + blanks(16)}},
      {"AB", PairForm::Left, {"CC000001AB" + blanks(14)}},
      {"AB", PairForm::Right, {"CC000001" + blanks(14) + "AB"}},
      {"AB", PairForm::Long, {"CC000001AB" + blanks(14)}},
      {t16, PairForm::Left, {"CC000001" + t16}},
      {t16, PairForm::Right, {"CC000001" + t16}},
      {t16, PairForm::Long, {"CC000001" + t16}},
      {t16 + "Q", PairForm::Left, {"CC000001" + t16}},
      {t16 + "Q", PairForm::Right, {"CC000001" + t16}},
      {t16 + "Q", PairForm::Long, {"CC000001" + t16, "CC000001+Q" + blanks(14)}},
      {t31, PairForm::Long, {"CC000001" + t16, "CC000001+QRSTUVWXYZ01234"}},
      {t31 + "XYZ", PairForm::Long, {"CC000001" + t16, "CC000001+QRSTUVWXYZ01234"}},
      {t31 + "XYZ", PairForm::Left, {"CC000001" + t16}},
  };
  for (const Case& c : cases) {
    FixedRecord record(u'D');
    ASSERT_TRUE(record.addPair(QStringLiteral("CC000001"), c.value, c.form));
    EXPECT_EQ(pairPieces(record), c.pieces) << c.value.toStdString() << " form " << int(c.form);
  }
}

TEST(FixedRecord, RecordIsAlways1900BytesWithItsTerminator) {
  FixedRecord empty(u'Z');
  FixedRecord full(u'D');
  full.put(2, 16, QStringLiteral("A TEXT FAR LONGER THAN ITS SIXTEEN COLUMNS"));
  full.put(1890, 20, QStringLiteral("PAST THE END"));  // refused: it would run into column 1898
  int added = 0;
  while (full.addPair(QStringLiteral("AU001004"), QStringLiteral("X").repeated(20), PairForm::Long))
    added += 2;
  EXPECT_EQ(added, 74);  // 37 long values; the 75th pair has no partner room
  EXPECT_TRUE(full.addPair(QStringLiteral("AU001004"), QStringLiteral("1"), PairForm::Right));
  EXPECT_FALSE(full.addPair(QStringLiteral("AU001004"), QStringLiteral("1"), PairForm::Right));
  EXPECT_EQ(full.pairCount(), MaxPairsPerRecord);
  for (const FixedRecord* record : {&empty, &full}) {
    const QByteArray bytes = fixedRecordBytes({record->line()});
    ASSERT_EQ(bytes.size(), 1900);
    EXPECT_EQ(bytes.mid(1897), QByteArray("A\r\n"));
    EXPECT_EQ(bytes.mid(1889, 8), QByteArray(8, ' '));  // after the last whole pair
  }
  EXPECT_EQ(full.data().mid(1, 16), QStringLiteral("A TEXT FAR LONGE"));
}

TEST(FixedRecord, FixedFieldsPadCutAndFill) {
  struct Case {
    QString text;
    int width;
    FieldAlign align;
    QString expected;
  };
  const Case cases[] = {
      {"AB", 5, FieldAlign::Left, "AB   "},
      {"ABCDEFG", 5, FieldAlign::Left, "ABCDE"},
      {"AB", 5, FieldAlign::Right, "   AB"},
      {"ABCDEFG", 5, FieldAlign::Right, "ABCDE"},
      {"7", 6, FieldAlign::Zeros, "000007"},
      {"123", 17, FieldAlign::Zeros, "00000000000000123"},
      {"", 3, FieldAlign::Zeros, "000"},
  };
  for (const Case& c : cases) EXPECT_EQ(fitField(c.text, c.width, c.align), c.expected) << c.text.toStdString();

  FixedRecord record(u'B');
  record.putNumber(402, 8, 3);
  record.put(93, 3, QStringLiteral("ROSSIMARIO"));
  EXPECT_EQ(record.data().mid(401, 8), QStringLiteral("00000003"));
  EXPECT_EQ(record.data().mid(92, 4), QStringLiteral("ROS "));
  EXPECT_EQ(record.data().left(1), QStringLiteral("B"));
}

TEST(FixedRecord, UpperCaseAsTheAgencyReadsIt) {
  struct Case {
    QString text;
    QString upper;
  };
  const Case cases[] = {
      {QStringLiteral("via dell'olmo 3/b"), QStringLiteral("VIA DELL'OLMO 3/B")},
      {QStringLiteral("àèéìòù ç ñ"), QStringLiteral("ÀÈÉÌÒÙ Ç Ñ")},
      {QStringLiteral("Weiß straße"), QStringLiteral("WEISS STRASSE")},  // as Qt's own capitals write it
      {QStringLiteral("5µm"), QStringLiteral("5µM")},        // its capital is not in the code page
      {QStringLiteral("ÿ š œ ž"), QStringLiteral("Ÿ Š Œ Ž")},
      // Pasted from a web page or a PDF: blanks of every kind are blanks, soft hyphens go, a
      // separate accent joins its letter.
      {QStringLiteral("Rossi\u00A0Mario"), QStringLiteral("ROSSI MARIO")},
      {QStringLiteral("Ros\u00ADsi"), QStringLiteral("ROSSI")},
      {QStringLiteral("Citta\u0300"), QStringLiteral("CITTÀ")},
      {QStringLiteral("ROSSI"), QStringLiteral("ROSSI")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(upperCaseAnsi(c.text), c.upper);
    EXPECT_FALSE(firstUnfitCharacter(c.text));
  }
}

TEST(FixedRecord, WhatIsWrittenIsWhatTheCheckPassed) {
  // Whatever calls put or addPair: no byte 0xA0 or 0xAD reaches the file, and a decomposed
  // accent is one letter.
  FixedRecord record(u'D');
  record.put(2, 16, QStringLiteral("A\u00A0B\u00ADC"));
  ASSERT_TRUE(record.addPair(u"DA001002", QStringLiteral("Citta\u0300\u00A0Srl"), PairForm::Long));
  QByteArray bytes;
  record.appendBytesTo(bytes);
  EXPECT_FALSE(bytes.contains('\xa0'));
  EXPECT_FALSE(bytes.contains('\xad'));
  EXPECT_EQ(bytes.mid(1, 4), "A BC");
  EXPECT_EQ(record.data().mid(FirstPairColumn - 1 + PairCodeWidth, PairValueWidth), QStringLiteral("Città Srl       "));
}

TEST(FixedRecord, UnfitCharacters) {
  EXPECT_FALSE(firstUnfitCharacter(u"ÀÈ €‚ƒ„ ß µ ~"));
  EXPECT_EQ(firstUnfitCharacter(u"AB\tC"), U'\t');
  EXPECT_EQ(firstUnfitCharacter(u"A\u0081"), 0x81u);  // unassigned in the code page
  EXPECT_EQ(firstUnfitCharacter(u"ŁÓDŹ"), U'Ł');
  EXPECT_EQ(firstUnfitCharacter(u"A\U0001F600"), 0x1F600u);  // the whole character, not half of it
  EXPECT_EQ(fixedRecordBytes({QStringLiteral("€ß")}), QByteArray("\x80\xdf"));
}

TEST(FixedRecord, ReadingColumnsAndPairs) {
  FixedRecord record(u'H');
  record.put(26, 16, QStringLiteral("RSSMRA85T10A562S"));
  ASSERT_TRUE(record.addPair(QStringLiteral("AU001001"), QStringLiteral("A"), PairForm::Left));
  ASSERT_TRUE(record.addPair(QStringLiteral("AU001004"), QStringLiteral("1234,56"), PairForm::Right));
  const QString line = record.line();
  EXPECT_EQ(recordColumns(line, 26, 16), QStringLiteral("RSSMRA85T10A562S"));
  EXPECT_EQ(recordColumns(line, 1899, 5), QStringLiteral("\r\n"));
  EXPECT_EQ(recordColumns(line, 2000, 5), QString());
  EXPECT_EQ(recordColumns(u"ABC", 2, 5), QStringLiteral("BC"));

  const QList<RecordPair> pairs = recordPairs(line);
  ASSERT_EQ(pairs.size(), 76);
  EXPECT_EQ(pairs[0].column, 90);
  EXPECT_EQ(pairs[1].code, QStringLiteral("AU001004"));
  EXPECT_EQ(pairs[1].section(), u"001");
  EXPECT_EQ(pairs[1].field(), u"004");
  EXPECT_EQ(pairs[1].value, blanks(9) + QStringLiteral("1234,56"));
  EXPECT_EQ(pairs[1].trimmedValue(), QStringLiteral("1234,56"));
  EXPECT_EQ(pairs[75].column, 1890);
  EXPECT_EQ(pairs[75].code, blanks(8));
  EXPECT_EQ(pairs[75].value, QStringLiteral("A\r\n"));
  EXPECT_EQ(recordPairs(line, 1866).size(), 75);
  EXPECT_EQ(recordPairs(line.left(100)).size(), 1);
}

TEST(TelematicChecks, FiscalCodesAndVatNumbers) {
  struct Case {
    const char* text;
    const char* asFiscalCode;
    const char* asVatNumber;
  };
  const char* wrongCode = "codice fiscale errato";
  const char* wrongVat = "partita IVA errata";
  const Case cases[] = {
      {"RSSMRA85T10A562S", "", wrongVat},
      {" rssmra85t10a562s ", "", wrongVat},       // trimmed and upper-cased
      {"MRTMTT25D09Z1LME", "", wrongVat},          // homonym letters
      {"RSSMRA85T10A562T", wrongCode, wrongVat},   // wrong check character
      {"RSSMRA85T10A562", wrongCode, wrongVat},    // 15 characters
      {"RSSMRA85T10A562SX", wrongCode, wrongVat},  // 17
      {"00743110157", "", ""},
      {" 00743110157 ", "", ""},
      {"00743110158", wrongCode, wrongVat},        // wrong check digit
      {"0074311015", wrongCode, wrongVat},         // 10 digits
      {"00000000000", wrongCode, wrongVat},
      {"0074311015A", wrongCode, wrongVat},
      {"", wrongCode, wrongVat},
      {"   ", wrongCode, wrongVat},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(telematicFiscalCodeMotivo(QString::fromUtf8(c.text)), QString::fromUtf8(c.asFiscalCode)) << c.text;
    EXPECT_EQ(telematicVatNumberMotivo(QString::fromUtf8(c.text)), QString::fromUtf8(c.asVatNumber)) << c.text;
  }
}

TEST(TelematicChecks, DatesDigitsAmountsAndTexts) {
  const QString wrongDate = QStringLiteral("data errata");
  EXPECT_EQ(telematicDateMotivo(QStringLiteral("29/02/2016")), QString());
  EXPECT_EQ(telematicDateMotivo(QStringLiteral("01/01/1900")), QString());
  EXPECT_EQ(telematicDateMotivo(QStringLiteral("31/12/2099")), QString());
  for (const char* date : {"29/02/2015", "31/04/2016", "31/12/1899", "01/01/2100", "1/1/2016",
                           "__/__/____", "", "ab/cd/efgh"})
    EXPECT_EQ(telematicDateMotivo(QString::fromUtf8(date)), wrongDate) << date;

  const QString digitsOnly = QStringLiteral("solo cifre");
  EXPECT_EQ(telematicDigitsMotivo(QStringLiteral("12345678901234567"), 17), QString());
  EXPECT_EQ(telematicDigitsMotivo(QStringLiteral("123456789012345678"), 17), digitsOnly);
  EXPECT_EQ(telematicDigitsMotivo(QStringLiteral("12 3"), 17), digitsOnly);
  EXPECT_EQ(telematicDigitsMotivo(QString(), 6), digitsOnly);

  const QString wrongAmount = QStringLiteral("importo errato");
  Currency read;
  EXPECT_EQ(telematicAmountMotivo(QStringLiteral("1.234,5"), 16, &read), QString());
  EXPECT_EQ(read, Currency::fromUnits(12345000));
  EXPECT_EQ(telematicAmountMotivo(QStringLiteral("0"), 16), QString());
  EXPECT_EQ(telematicAmountMotivo(QStringLiteral("9999999999999,99"), 16), QString());   // 16
  EXPECT_EQ(telematicAmountMotivo(QStringLiteral("99999999999999,99"), 16), wrongAmount); // 17
  for (const char* amount : {"-1,00", "12,34,5", "abc", ""})
    EXPECT_EQ(telematicAmountMotivo(QString::fromUtf8(amount)), wrongAmount) << amount;

  EXPECT_EQ(telematicTextMotivo(QStringLiteral("Società € ß")), QString());
  EXPECT_EQ(telematicTextMotivo(QStringLiteral("Łódź")), QStringLiteral("carattere non ammesso: Ł"));
  EXPECT_EQ(telematicTextMotivo(QStringLiteral("A\tB")), QStringLiteral("carattere non ammesso: U+0009"));
  // What shows nothing, or nothing of its own, is named by its code.
  const struct {
    QString text;
    const char* shown;
  } refused[] = {
      {QStringLiteral("A\U0001F600"), "U+1F600"},
      {QStringLiteral("Rossi\u200BMario"), "U+200B"},  // zero-width space
      {QStringLiteral("10\u202Fkg"), ""},               // a narrow no-break space is a blank
      {QStringLiteral("\u0300a"), "U+0300"},            // an accent without its letter
      {QStringLiteral("a\u0300\u0301"), "U+0301"},     // the second accent of a letter
      {QStringLiteral("Rossi\u2028"), "U+2028"},
      {QStringLiteral("Rossi\u00A0Mario\u00AD"), ""},
      {QStringLiteral("Citta\u0300"), ""},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.text.toStdString());
    EXPECT_EQ(telematicTextMotivo(r.text),
              *r.shown ? QStringLiteral("carattere non ammesso: ") + QString::fromUtf8(r.shown) : QString());
  }

  EXPECT_EQ(telematicFieldRefusal(QStringLiteral("Data impegno"), wrongDate),
            QStringLiteral("Il campo \"Data impegno\" non è valido (data errata). Il file non viene generato."));
}

// The forms both validators judge a pair's 16-character value by: for each, a value it takes and
// the near miss it refuses.
TEST(FixedFileCheck, PairValueForms) {
  using F = PairValueForm;
  struct Case {
    F form;
    const char* value;
    bool right;
  };
  const Case cases[] = {
      {F::Text, "ROSSI           ", true},         {F::Text, " ROSSI          ", false},
      {F::Long, "VIA GARIBALDI 11", true},         {F::Long, "                ", false},
      {F::RightText, "              US", true},    {F::RightText, "US              ", false},
      {F::RightText, "                ", false},   {F::Date, "        29022016", true},
      {F::Date, "        29022015", false},        {F::Date, "29022016        ", false},
      {F::Flag, "               1", true},         {F::Flag, "               0", false},
      {F::Flag, "              1 ", false},        {F::DecimalAmount, "          100,00", true},
      {F::DecimalAmount, "            0,50", true},  {F::DecimalAmount, "         0100,00", false},
      {F::DecimalAmount, "          100.00", false}, {F::DecimalAmount, "            1500", false},
      {F::WholeAmount, "            1500", true},    {F::WholeAmount, "           15,00", false},
      {F::WholeAmount, "           1500 ", false},   {F::WholeAmount, "                ", false},
      {F::FiscalCode, "BNCGVN70A01H501H", true},     {F::FiscalCode, "BNCGVN70A01H501A", false},
      {F::FiscalCode, "00743110157     ", true},     {F::LetterAToE, "E               ", true},
      {F::LetterAToE, "F               ", false},    {F::LetterAToE, "EE              ", false},
  };
  for (const Case& c : cases) {
    const QString value = QString::fromLatin1(c.value);
    ASSERT_EQ(value.size(), PairValueWidth) << c.value;
    EXPECT_EQ(isPairValueOfForm(value, c.form), c.right) << int(c.form) << " [" << c.value << "]";
  }

  // A refused value is found at its own first column, after the pair's code.
  FixedFileChecker checker;
  EXPECT_TRUE(checker.checkPairValue(3, 114, u"               1", F::Flag));
  EXPECT_FALSE(checker.checkPairValue(3, 90, u"  X             ", F::Text));
  EXPECT_EQ(checker.findings(), (QList<FixedFileFinding>{{3, 98, QStringLiteral("valore non ammesso \"  X             \"")}}));
}

} // namespace
} // namespace zenfo
