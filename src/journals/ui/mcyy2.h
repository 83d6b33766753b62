// "Revisione importi non soggetti a registrazione iva": a registered amount outside VAT
// corrected, possibly into another journal ("&Registra"), or cancelled ("&Elimina"). Opened
// modally by the registration review with the registration's number in LookupText and its
// journal in ExchangeCode.
#pragma once

#include "journals/out_of_vat.h"
#include "journals/ui/out_of_vat_window.h"

namespace zenfo {

class mcyy2 : public OutOfVatWindow {
 public:
  static constexpr char WindowName[] = "mcyy2";
  mcyy2();

 protected:
  void load() override;

 private:
  void registerAgain();
  void deleteAmount();

  LoadedOutOfVatAmount loaded_;
};

} // namespace zenfo
