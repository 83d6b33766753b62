/*
 * Sends only digit-only text to the check digit test: "IT123" is accepted at its "I", while "123"
 * goes on to isVatNumberAcceptable.
 */
#include "archives/company_vat_number.h"

#include "common/fiscal_checks.h"

namespace zenfo {

bool isCompanyVatNumberAcceptable(const QString& number) {
  const QString text = number.trimmed();
  for (QChar c : text)
    if (!c.isDigit()) return true;
  return isVatNumberAcceptable(text);
}

Outcome vatNumberRefusal(const QString& field) {
  return Outcome::refusal(WrongVatNumberText, QString(), field, 64);
}

} // namespace zenfo
