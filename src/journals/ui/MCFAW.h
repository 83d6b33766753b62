// "Registrazione fattura acquisto senza indicazione del conto ": a purchase invoice whose nine
// lines carry only taxable amounts and VAT, registered under its protocol and cleared for the
// next one.
#pragma once

#include "journals/ui/journal_window.h"

namespace zenfo {

class MCFAW : public JournalWindow {
 public:
  static constexpr char WindowName[] = "MCFAW";
  MCFAW();

 protected:
  // A purchase entry window of another profile that registers, clears and then offers the
  // image as this one.
  explicit MCFAW(const JournalWindowSpec& spec);

 private:
  void registerInvoice();
};

} // namespace zenfo
