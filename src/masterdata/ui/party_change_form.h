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
  // Shows the party named in "text17" on the card, unless it is the one shown already; typed
  // changes pending on the card are dropped only when the operator says so. False when the name
  // is no party of this kind (said, with a beep) or the chart could not be read (reported).
  bool showNamedParty();
  bool confirmDroppingChanges(const QString& next) const;
  void changeEntry();

  LoadedParty loaded_;
  // The tabs as they stood once the party was shown: what differs now was typed since.
  PartyEntry shownEntry_;
};

} // namespace zenfo
