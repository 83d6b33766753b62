// regforn "Registrazione fornitore".
#pragma once

#include "masterdata/ui/party_registration_form.h"

namespace zenfo {

// Passes the window name, caption and supplier kind to PartyRegistrationForm and adds no behaviour
// of its own.
class regforn : public PartyRegistrationForm {
 public:
  static constexpr char WindowName[] = "regforn";
  regforn() : PartyRegistrationForm(WindowName, QStringLiteral("Registrazione fornitore"), PartyKind::Supplier) {}
};

} // namespace zenfo
