// "Revisione corrispettivo": a registered daily receipt corrected ("&Registra") or cancelled
// ("&Elimina"). Opened modally by the registration review with the registration's number in
// LookupText.
#pragma once

#include "journals/receipts_registration.h"
#include "journals/ui/receipts_window.h"

namespace zenfo {

class mcco2 : public ReceiptsWindow {
 public:
  static constexpr char WindowName[] = "mcco2";
  mcco2();

 protected:
  void load() override;

 private:
  void registerAgain();
  void deleteReceiptsEntry();

  LoadedReceipts loaded_;
};

} // namespace zenfo
