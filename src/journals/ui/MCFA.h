// "Registrazione fattura acquisto": one purchase invoice at a time, registered under its
// protocol and cleared for the next one.
#pragma once

#include "journals/ui/journal_window.h"

namespace zenfo {

class MCFA : public JournalWindow {
 public:
  static constexpr char WindowName[] = "MCFA";
  MCFA();

 private:
  void registerInvoice();
};

} // namespace zenfo
