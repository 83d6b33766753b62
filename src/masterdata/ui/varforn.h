// varforn "Variazione scheda fornitore".
#pragma once

#include "masterdata/ui/party_change_form.h"

namespace zenfo {

// Hands PartyChangeForm the window name, caption and supplier kind; nothing is overridden or added
// here.
class varforn : public PartyChangeForm {
 public:
  static constexpr char WindowName[] = "varforn";
  varforn() : PartyChangeForm(WindowName, QStringLiteral("Variazione scheda fornitore"), PartyKind::Supplier) {}
};

} // namespace zenfo
