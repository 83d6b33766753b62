// VARCLI "Variazione scheda cliente".
#pragma once

#include "masterdata/ui/party_change_form.h"

namespace zenfo {

// Fixes the shared change form to customers, adding only the window name, caption and party kind.
class VARCLI : public PartyChangeForm {
 public:
  static constexpr char WindowName[] = "VARCLI";
  VARCLI() : PartyChangeForm(WindowName, QStringLiteral("Variazione scheda cliente"), PartyKind::Customer) {}
};

} // namespace zenfo
