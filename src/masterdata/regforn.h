// regforn "Registrazione fornitore".
#pragma once

#include "masterdata/party_registration_form.h"

namespace zenfo {

// Sets the shared registration form to suppliers; the class adds nothing beyond its window name,
// caption and party kind.
class regforn : public PartyRegistrationForm {
 public:
  static constexpr char WindowName[] = "regforn";
  regforn() : PartyRegistrationForm(WindowName, QStringLiteral("Registrazione fornitore"), PartyKind::Supplier) {}
};

} // namespace zenfo
