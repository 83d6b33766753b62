// sps "Stampa parametrica clienti".
#pragma once

#include "masterdata/ui/party_list_form.h"

namespace zenfo {

class sps : public PartyListForm {
 public:
  static constexpr char WindowName[] = "sps";
  sps() : PartyListForm(WindowName, QStringLiteral("Stampa parametrica clienti"), PartyKind::Customer) {}
};

} // namespace zenfo
