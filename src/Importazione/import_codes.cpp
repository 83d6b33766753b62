#include "Importazione/import_codes.h"

#include "Importazione/import_values.h"
#include "common/fiscal_checks.h"

#include <algorithm>

namespace zenfo {

namespace {

constexpr std::size_t ProvinceElement = 5;
constexpr std::size_t PostCodeElement = 6;
constexpr std::size_t VatNumberElement = 7;
constexpr std::size_t FiscalCodeElement = 8;
constexpr std::size_t PhoneElement = 9;
constexpr std::size_t FaxElement = 10;
constexpr int PostCodeWidth = 5;
constexpr int VatNumberWidth = 11;

bool allDigits(const QString& text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A party abroad, as the customer card says it: its province is "EE".
bool abroad() { return ImportValues[ProvinceElement].trimmed().compare(QLatin1String("EE"), Qt::CaseInsensitive) == 0; }

// A number cell's digits with the zeros an Italian code's width shows before them. A 0 is how a
// sheet leaves a code out; a code of another country has a width of its own (Wien 1010, Zürich
// 8001), so a party abroad keeps it as the sheet holds it.
QString withZerosBack(std::size_t element, int width) {
  const QString text = ImportValues[element].trimmed();
  if (!ImportNumberCells[element] || !allDigits(text)) return text;
  if (std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'0'; })) return {};
  if (abroad()) return text;
  return text.rightJustified(width, QLatin1Char('0'));
}

} // namespace

QString importedCode(ImportedCode code) {
  switch (code) {
    case ImportedCode::PostCode: return withZerosBack(PostCodeElement, PostCodeWidth);
    // "IT" before the digits, as invoices print the number, is no part of it.
    case ImportedCode::VatNumber: return withoutCountryCode(withZerosBack(VatNumberElement, VatNumberWidth));
    // Only a company's fiscal code is all digits: its VAT number.
    case ImportedCode::FiscalCode: return withZerosBack(FiscalCodeElement, VatNumberWidth);
  }
  return {};
}

PartyEntry importedRow() {
  PartyEntry entry = importedEntry();
  entry.postCode = importedCode(ImportedCode::PostCode);
  entry.vatNumber = importedCode(ImportedCode::VatNumber);
  entry.fiscalCode = importedCode(ImportedCode::FiscalCode);
  return entry;
}

QStringList importedCodeWarnings() {
  QStringList warnings;
  const QString postCode = importedCode(ImportedCode::PostCode);
  if (postCode.size() > PostCodeWidth)
    warnings << QStringLiteral("CAP: \"%1\" ha più di %2 caratteri").arg(postCode).arg(PostCodeWidth);
  if (QString warning = vatNumberWarning(importedCode(ImportedCode::VatNumber), QStringLiteral("Partita iva"));
      !warning.isEmpty())
    warnings << warning;
  if (QString warning = fiscalCodeWarning(importedCode(ImportedCode::FiscalCode), QStringLiteral("Codice fiscale"));
      !warning.isEmpty())
    warnings << warning;
  for (const auto& [element, field] : {std::pair{PhoneElement, "Tel."}, std::pair{FaxElement, "Fax"}}) {
    if (ImportNumberCells[element] && !ImportValues[element].trimmed().isEmpty())
      warnings << QStringLiteral("%1: \"%2\" viene da una cella numerica, lo zero iniziale può essere andato perso")
                      .arg(QString::fromUtf8(field), ImportValues[element].trimmed());
  }
  return warnings;
}

} // namespace zenfo
