// The window both account editors share: the tab strip "Dati" with the account's nine fields
// and "Note" with its rich-text notes, "&Registra" and "&Annulla". REGCC registers what is
// typed, VARCC changes the account chosen in its list above the tab strip.
#pragma once

#include "bank/bank_accounts.h"
#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"

namespace zenfo {

class BankAccountForm : public Form {
 protected:
  // `above`: the controls over the tab strip (VARCC's list), `aboveHeight` the room they take.
  // `placement`: VARCC places itself.
  BankAccountForm(const char* name, const QString& caption, int aboveHeight, const ControlTable& above,
                  Placement placement = Placement::EntryRule);

  // The duplicate test of the description as it is left; `renamed` says whether the typed name
  // is to be tested at all.
  LeaveResult testDescription(bool renamed);
  // Empties the fields and the notes and shows "Dati" with the focus on the description.
  void clearEntry();

  virtual void save() = 0;

  FieldBindings<BankAccountEntry> fields_;
};

} // namespace zenfo
