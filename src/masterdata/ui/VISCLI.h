// VISCLI "Scheda cliente".
#pragma once

#include "masterdata/ui/party_card_form.h"

namespace zenfo {

// Fixes the shared card form to customers, so cards of this window leave out the supplier page.
class VISCLI : public PartyCardForm {
 public:
  static constexpr char WindowName[] = "VISCLI";
  VISCLI() : PartyCardForm(WindowName, QStringLiteral("Scheda cliente"), PartyKind::Customer) {}
};

} // namespace zenfo
