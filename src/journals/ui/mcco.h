// "Registrazione corrispettivo": daily receipts registered one after the other, the window
// cleared of its lines after each.
#pragma once

#include "journals/ui/receipts_window.h"

namespace zenfo {

class mcco : public ReceiptsWindow {
 public:
  static constexpr char WindowName[] = "mcco";
  mcco();

 protected:
  void load() override;

 private:
  void registerReceiptsEntry();
};

} // namespace zenfo
