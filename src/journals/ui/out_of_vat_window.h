// What mcyy and mcyy2 share: the journal's three options, the date, causale, amount and account
// fields with their rules, and the two buttons. mcyy registers and clears for the next amount;
// mcyy2 revises one.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "journals/out_of_vat.h"

namespace zenfo {

class OutOfVatWindow : public Form {
 public:
  OutOfVatEntry typedEntry() const { return fields_.read(); }

 protected:
  // `revision`: no preset of the date, "&Elimina" in place of "&Annulla", no close box.
  OutOfVatWindow(const QString& name, const QString& caption, bool revision);

  void showEntry(const OutOfVatEntry& entry) { fields_.show(entry); }
  // The journal's option alone, the fields left blank.
  void showJournal(OutOfVatJournal journal);

 private:
  FieldBindings<OutOfVatEntry> fields_{*this};
};

} // namespace zenfo
