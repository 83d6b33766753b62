// visforn "Scheda fornitore".
#pragma once

#include "masterdata/party_card_form.h"

namespace zenfo {

// Gives the shared party card its supplier identity: window name, caption and PartyKind::Supplier.
class visforn : public PartyCardForm {
 public:
  visforn() : PartyCardForm(QStringLiteral("visforn"), QStringLiteral("Scheda fornitore"), PartyKind::Supplier) {}
};

} // namespace zenfo
