// "Revisione fattura vendita": a registered sales invoice corrected ("&Registra") or cancelled
// ("&Elimina"). Opened modally by the registration review with the registration's number in
// LookupText.
#pragma once

#include "journals/journal_revision.h"
#include "journals/ui/journal_window.h"

namespace zenfo {

class mcfv2 : public JournalWindow {
 public:
  static constexpr char WindowName[] = "mcfv2";
  mcfv2();

 protected:
  void load() override;

 private:
  void registerAgain();
  void deleteInvoice();

  LoadedRegistration loaded_;
};

} // namespace zenfo
