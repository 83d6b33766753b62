// "Registrazione importi non soggetti a registrazione iva": amounts outside VAT registered one
// after the other into the journal chosen, the window cleared after each.
#pragma once

#include "journals/ui/out_of_vat_window.h"

namespace zenfo {

class mcyy : public OutOfVatWindow {
 public:
  static constexpr char WindowName[] = "mcyy";
  mcyy();

 private:
  void registerAmount();
};

} // namespace zenfo
