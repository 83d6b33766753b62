/*
 * Judges single values before they are written into a record. The code and number checks trim what
 * they are given, while the digits check takes the text as it stands, so a blank beside the digits
 * is refused. A reason returned here can go to telematicFieldRefusal, which sets it in the full
 * message.
 */
#include "common/telematic/telematic_checks.h"

#include "common/dates.h"
#include "common/fiscal_checks.h"
#include "common/numbers.h"
#include "common/telematic/fixed_record.h"

namespace zenfo {

namespace {

// True for an empty text, so callers test the length themselves. Only "0" to "9" pass, not the
// digits of other scripts.
bool telematicAllDigits(const QString& text) {
  for (QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

} // namespace

QString telematicFiscalCodeMotivo(const QString& code) {
  const QString trimmed = code.trimmed().toUpper();
  // The length picks the rule: 16 characters go to verifyFiscalCode, 11 must be digits with an
  // acceptable check, and any other length is refused.
  const bool right = trimmed.size() == 16
                         ? verifyFiscalCode(trimmed) == FiscalCodeVerdict::Correct
                         : trimmed.size() == 11 && telematicAllDigits(trimmed) && isVatNumberAcceptable(trimmed);
  return right ? QString() : QStringLiteral("codice fiscale errato");
}

QString telematicVatNumberMotivo(const QString& number) {
  const QString trimmed = number.trimmed();
  const bool right = trimmed.size() == 11 && telematicAllDigits(trimmed) && isVatNumberAcceptable(trimmed);
  return right ? QString() : QStringLiteral("partita IVA errata");
}

QString telematicDateMotivo(const QString& text) {
  return isValidDateText(text, DateYearRule::Years1900To2099) ? QString()
                                                               : QStringLiteral("data errata");
}

QString telematicDigitsMotivo(const QString& text, int maxDigits) {
  const bool right = !text.isEmpty() && text.size() <= maxDigits && telematicAllDigits(text);
  return right ? QString() : QStringLiteral("solo cifre");
}

QString telematicAmountMotivo(const QString& text, int width, Currency* amount) {
  Currency value;
  // The order matters: value is looked at only once parseAmount has succeeded. The width counts
  // the decimals and their separator, so 1234.50 takes 7.
  if (!parseAmount(text, value) || value < Currency() ||
      formatNumber(value, u"###0.00").size() > width)
    return QStringLiteral("importo errato");
  // Reached only by an accepted amount; after a refusal the caller's variable is as it was.
  if (amount) *amount = value;
  return {};
}

QString shownCharacter(char32_t c) {
  // A character that shows nothing, or nothing of its own, is named by its code: a control
  // character, a zero-width or other invisible one, a blank of another kind, an accent without
  // its letter. A character outside the basic plane is named by its code too, whole.
  const QChar::Category category = QChar::category(c);
  const bool invisible = category == QChar::Other_Control || category == QChar::Other_Format ||
                         category == QChar::Other_Surrogate || category == QChar::Other_NotAssigned ||
                         category == QChar::Other_PrivateUse || category == QChar::Mark_NonSpacing ||
                         category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing ||
                         (category == QChar::Separator_Space && c != U' ') || category == QChar::Separator_Line ||
                         category == QChar::Separator_Paragraph || c > 0xFFFF;
  // Padded to at least four hex digits: a no-break blank is "U+00A0".
  return invisible ? QStringLiteral("U+%1").arg(uint(c), 4, 16, QChar(u'0')).toUpper() : QString::fromUcs4(&c, 1);
}

QString telematicTextMotivo(const QString& text) {
  if (const std::optional<char32_t> c = firstUnfitCharacter(text))
    return QStringLiteral("carattere non ammesso: ") + shownCharacter(*c);
  return {};
}

QString telematicFieldRefusal(const QString& label, const QString& motivo) {
  // Both texts go in with one arg call, so a "%2" inside a label is not taken for a placeholder.
  return QStringLiteral("Il campo \"%1\" non è valido (%2). Il file non viene generato.")
      .arg(label, motivo);
}

} // namespace zenfo
