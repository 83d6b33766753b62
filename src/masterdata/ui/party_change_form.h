// The change windows of customers (VARCLI) and suppliers (varforn): the party named in the
// field under the tabs is loaded into them, edited, and rewritten under its own key by
// "&Registra".
#pragma once

#include "masterdata/party_change.h"
#include "masterdata/ui/party_window.h"

namespace zenfo {

class PartyChangeForm : public PartyWindow {
 public:
  PartyChangeForm(const QString& name, const QString& caption, PartyKind kind);

  const LoadedParty& loadedParty() const { return loaded_; }

 protected:
  void load() override;

 private:
  bool loadParty();
  void changeEntry();

  LoadedParty loaded_;
};

} // namespace zenfo
