// VARCLI "Variazione scheda cliente".
#pragma once

#include "masterdata/party_change_form.h"

namespace zenfo {

class VARCLI : public PartyChangeForm {
 public:
  VARCLI() : PartyChangeForm(QStringLiteral("VARCLI"), QStringLiteral("Variazione scheda cliente"), PartyKind::Customer) {}
};

} // namespace zenfo
