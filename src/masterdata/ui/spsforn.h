// spsforn "Stampa parametrica fornitori".
#pragma once

#include "masterdata/ui/party_list_form.h"

namespace zenfo {

// Sets up PartyListForm for suppliers by passing it a name, caption and party kind, nothing more.
class spsforn : public PartyListForm {
 public:
  static constexpr char WindowName[] = "spsforn";
  spsforn() : PartyListForm(WindowName, QStringLiteral("Stampa parametrica fornitori"), PartyKind::Supplier) {}
};

} // namespace zenfo
