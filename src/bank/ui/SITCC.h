// SITCC "Situazione conti correnti e cassa contante": every bank account's balance, their
// total, the cash balance and the grand total, as they stand when the window opens. Esc closes
// it.
#pragma once

#include "common/ui/forms/esc_closing_form.h"

namespace zenfo {

class SITCC : public EscClosingForm {
 public:
  static constexpr char WindowName[] = "SITCC";
  SITCC();

 protected:
  void load() override;
};

} // namespace zenfo
