// regforn "Registrazione fornitore".
#pragma once

#include "masterdata/party_registration_form.h"

namespace zenfo {

class regforn : public PartyRegistrationForm {
 public:
  regforn() : PartyRegistrationForm(QStringLiteral("regforn"), QStringLiteral("Registrazione fornitore"), PartyKind::Supplier) {}
};

} // namespace zenfo
