/*
 * Computes the check characters of fiscal codes and VAT numbers and turns the outcome into
 * verdicts, message boxes or warning texts. The two check functions only calculate;
 * verifyFiscalCode and isVatNumberAcceptable judge a whole code with them. The Check functions
 * show a message, while the Warning functions return the text to the caller. No state is kept
 * between calls.
 */
#include "common/fiscal_checks.h"

#include "common/message.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace zenfo {

namespace {

// Values of a character in an odd position (1st, 3rd, ... 15th) of a fiscal code: a digit
// counts as the letter in the same place of the alphabet (0 as A, 1 as B, ...).
constexpr std::array<int, 26> OddPositionValue = {1,  0, 5,  7,  9,  13, 15, 17, 19,
                                                  21, 2, 4,  18, 20, 11, 3,  6,  8,
                                                  12, 14, 16, 10, 22, 25, 24, 23};

// Place of a letter or digit in its table (A or 0 -> 0, ..., Z -> 25), -1 for anything else.
int tableIndex(QChar c) {
  if (c >= u'A' && c <= u'Z') return c.unicode() - u'A';
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  return -1;
}

} // namespace

QChar fiscalCodeCheckCharacter(QStringView body) {
  if (body.size() < 15) return QChar();
  int sum = 0;
  for (int i = 0; i < 15; ++i) {
    // The same character weighs differently by position: an A adds 1 at i = 0 but 0 at i = 1.
    const int index = tableIndex(body[i]);
    if (index < 0) return QChar();
    // i counts from 0, so even i are the odd positions of the published rule.
    sum += i % 2 == 0 ? OddPositionValue[index] : index;
  }
  // The remainder, 0 to 25, picks the letter: a sum of 27 leaves 1, which is B.
  return QChar(u'A' + sum % 26);
}

FiscalCodeVerdict verifyFiscalCode(const QString& code) {
  if (code.trimmed().isEmpty()) return FiscalCodeVerdict::blank;
  // The length is taken with any blanks around the code, so 16 good characters and a trailing
  // space are WrongLength.
  if (code.size() != 16) return FiscalCodeVerdict::WrongLength;
  // tableIndex knows capitals only; without this a code typed in small letters would fail.
  const QString upper = code.toUpper();
  const QChar expected = fiscalCodeCheckCharacter(upper);
  if (expected.isNull() || upper[15] != expected) return FiscalCodeVerdict::WrongCheckCharacter;
  return FiscalCodeVerdict::Correct;
}

void CheckFiscalCode(QString& code) {
  switch (verifyFiscalCode(code)) {
  case FiscalCodeVerdict::blank:
    return;
  case FiscalCodeVerdict::WrongLength:
    ShowMessage(QStringLiteral("Il codice fiscale è errato"), 48, QString());
    return;
  case FiscalCodeVerdict::WrongCheckCharacter:
    // The caller's text is changed even though the check failed; a code of the wrong length stays
    // as typed.
    code = code.toUpper();
    ShowMessage(QStringLiteral("Il codice fiscale non è corretto"), 48, QString());
    return;
  case FiscalCodeVerdict::Correct:
    code = code.toUpper();
    return;
  }
}

int vatNumberCheckDigit(QStringView firstTen) {
  if (firstTen.size() < 10) return -1;
  int sum = 0;
  for (int i = 0; i < 10; ++i) {
    const QChar c = firstTen[i];
    if (c < u'0' || c > u'9') return -1;
    const int digit = c.unicode() - u'0';
    if (i % 2 == 0) {
      sum += digit;
    } else {
      // A doubled digit counts as the sum of its own digits: 7 gives 14, which adds 5.
      const int doubled = 2 * digit;
      sum += doubled / 10 + doubled % 10;
    }
  }
  // For 0123456789 the sum is 43, so the digit is 10 - 3 = 7. The outer remainder turns 10 into 0
  // when the sum ends in 0.
  return (10 - sum % 10) % 10;
}

bool isVatNumberAcceptable(const QString& number) {
  if (number.isEmpty()) return true;
  // All zeros must be refused by name: their sum is 0 and their check digit 0, so the calculation
  // would accept them.
  if (number.size() != 11 || number == QStringLiteral("00000000000")) return false;
  const int check = vatNumberCheckDigit(number);
  return check >= 0 && number[10] == QChar(u'0' + check);
}

void CheckVatNumber(const QString& number) {
  if (isVatNumberAcceptable(number)) return;
  beep();
  ShowMessage(QStringLiteral("Il codice fiscale non è corretto"), 64, QString());
}

QString vatNumberWarning(const QString& number, const QString& field) {
  if (isVatNumberAcceptable(number)) return {};
  // The order of the tests matters: once length, digits and zeros are ruled out, only the check
  // digit can be wrong.
  const bool elevenDigits =
      number.size() == 11 && std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  QString what;
  if (!elevenDigits)
    what = QStringLiteral("deve avere 11 cifre");
  else if (number == QStringLiteral("00000000000"))
    what = QStringLiteral("non può essere tutta di zeri");
  else
    what = QStringLiteral("la cifra di controllo è errata");
  return field + QStringLiteral(": ") + what;
}

QString fiscalCodeWarning(const QString& code, const QString& field) {
  if (code.size() == 11) return vatNumberWarning(code, field);
  switch (verifyFiscalCode(code)) {
    case FiscalCodeVerdict::WrongLength:
      return field + QStringLiteral(": deve avere 16 caratteri, o le 11 cifre della partita iva di una società");
    case FiscalCodeVerdict::WrongCheckCharacter:
      return field + QStringLiteral(": il carattere di controllo è errato");
    case FiscalCodeVerdict::blank:
    case FiscalCodeVerdict::Correct:
      break;
  }
  return {};
}

QString withoutCountryCode(const QString& number) {
  // The lookahead demands digits up to the end and leaves them out of the match, so capturedLength
  // covers just the letters and separators: 3 for "IT 01234567897". "IT12A" does not match and
  // comes back whole.
  static const QRegularExpression country(QStringLiteral("^[Ii][Tt][\\s.:-]*(?=\\d+$)"));
  const QRegularExpressionMatch prefix = country.match(number);
  return prefix.hasMatch() ? number.mid(prefix.capturedLength()) : number;
}

} // namespace zenfo
