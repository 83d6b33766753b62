// RCLIENTE "Registrazione cliente".
#pragma once

#include "masterdata/ui/party_registration_form.h"

namespace zenfo {

// Sets the shared registration form to customers; the class adds nothing beyond its window name,
// caption and party kind.
class RCLIENTE : public PartyRegistrationForm {
 public:
  static constexpr char WindowName[] = "RCLIENTE";
  RCLIENTE() : PartyRegistrationForm(WindowName, QStringLiteral("Registrazione cliente"), PartyKind::Customer) {}
};

} // namespace zenfo
