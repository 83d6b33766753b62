// spsforn "Stampa parametrica fornitori".
#pragma once

#include "masterdata/party_list_form.h"

namespace zenfo {

class spsforn : public PartyListForm {
 public:
  spsforn() : PartyListForm(QStringLiteral("spsforn"), QStringLiteral("Stampa parametrica fornitori"), PartyKind::Supplier) {}
};

} // namespace zenfo
