// sps "Stampa parametrica clienti".
#pragma once

#include "masterdata/party_list_form.h"

namespace zenfo {

class sps : public PartyListForm {
 public:
  sps() : PartyListForm(QStringLiteral("sps"), QStringLiteral("Stampa parametrica clienti"), PartyKind::Customer) {}
};

} // namespace zenfo
