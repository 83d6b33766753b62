// The cards of customers (VISCLI) and suppliers (visforn): read-only, one party at a time, named
// in the field under the tabs or handed over by the search window in SelectedPartyName.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "masterdata/party_card.h"

namespace zenfo {

class PartyCardForm : public Form {
 public:
  PartyCardForm(const QString& name, const QString& caption, PartyKind kind);

 protected:
  void load() override;

 private:
  // Shows the card of the party named in "text1"; false when the name is no party of this kind
  // (said, with a beep) or the chart could not be read (reported).
  bool loadCard();
  void fillDueDates(DueFilter filter);
  void openMailLink();

  PartyKind kind_;
  QString partyKey_;
  FieldBindings<PartyEntry> fields_;
};

} // namespace zenfo
