// VISCLI "Scheda cliente".
#pragma once

#include "masterdata/party_card_form.h"

namespace zenfo {

// Sets up the shared party card form for customers, with no behaviour added here.
class VISCLI : public PartyCardForm {
 public:
  VISCLI() : PartyCardForm(QStringLiteral("VISCLI"), QStringLiteral("Scheda cliente"), PartyKind::Customer) {}
};

} // namespace zenfo
