// "Registrazione fattura vendita": one sales invoice at a time, registered and cleared for the
// next one.
#pragma once

#include "journals/ui/journal_window.h"

namespace zenfo {

class mcfv : public JournalWindow {
 public:
  static constexpr char WindowName[] = "mcfv";
  mcfv();

 private:
  void registerInvoice();
};

} // namespace zenfo
