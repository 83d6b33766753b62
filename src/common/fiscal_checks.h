// Check characters of Italian tax identifiers: the personal fiscal code (codice fiscale, 16
// characters) and the VAT number (partita IVA, 11 digits, also a company's fiscal code).
// Both checks only warn: the operator may keep a code the check does not like.
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

namespace zenfo {

enum class FiscalCodeVerdict {
  blank,               // empty or blanks only: not checked
  WrongLength,         // not 16 characters
  WrongCheckCharacter, // the 16th character is not the one the first 15 give
  Correct,
};

// The check letter of the first 15 characters of a fiscal code (upper case), or a null QChar
// when one of them is neither a letter A-Z nor a digit, so that such a code never passes.
QChar fiscalCodeCheckCharacter(QStringView body);
FiscalCodeVerdict verifyFiscalCode(const QString& code);

// Turns a 16-character code to upper case and warns (style 48, the program's title) when its
// length or check character is wrong.
void CheckFiscalCode(QString& code);

// The check digit (0-9) of the first ten digits of a VAT number; -1 when they are not ten
// digits.
int vatNumberCheckDigit(QStringView firstTen);
// Empty texts pass; otherwise eleven digits with the right check digit, not all zeros.
bool isVatNumberAcceptable(const QString& number);

// Beeps and warns (style 64, the program's title) when the number is not acceptable.
void CheckVatNumber(const QString& number);

// An Italian VAT number as invoices and letterheads print it, "IT01234567897" or "IT 01234567897",
// without the country code before its digits; any other text as it is.
[[nodiscard]] QString withoutCountryCode(const QString& number);

// What is wrong with a VAT number typed in the field captioned `field`, told with the field's
// name ("Partita iva: la cifra di controllo è errata"); empty when isVatNumberAcceptable.
[[nodiscard]] QString vatNumberWarning(const QString& number, const QString& field);

// The same for a fiscal code: eleven characters are a company's, its VAT number, checked as one;
// any other code must be a person's 16 characters with the right check character. Empty for a
// blank code and for one that passes.
[[nodiscard]] QString fiscalCodeWarning(const QString& code, const QString& field);

} // namespace zenfo
