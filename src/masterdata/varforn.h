// varforn "Variazione scheda fornitore".
#pragma once

#include "masterdata/party_change_form.h"

namespace zenfo {

class varforn : public PartyChangeForm {
 public:
  varforn() : PartyChangeForm(QStringLiteral("varforn"), QStringLiteral("Variazione scheda fornitore"), PartyKind::Supplier) {}
};

} // namespace zenfo
