// RCLIENTE "Registrazione cliente".
#pragma once

#include "masterdata/party_registration_form.h"

namespace zenfo {

// Sets up the shared party registration form for customers, supplying only its code, title and
// party kind.
class RCLIENTE : public PartyRegistrationForm {
 public:
  RCLIENTE() : PartyRegistrationForm(QStringLiteral("RCLIENTE"), QStringLiteral("Registrazione cliente"), PartyKind::Customer) {}
};

} // namespace zenfo
