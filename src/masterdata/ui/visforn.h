// visforn "Scheda fornitore".
#pragma once

#include "masterdata/ui/party_card_form.h"

namespace zenfo {

// Opens PartyCardForm on suppliers through its constructor arguments alone, with no members beyond
// the name.
class visforn : public PartyCardForm {
 public:
  static constexpr char WindowName[] = "visforn";
  visforn() : PartyCardForm(WindowName, QStringLiteral("Scheda fornitore"), PartyKind::Supplier) {}
};

} // namespace zenfo
