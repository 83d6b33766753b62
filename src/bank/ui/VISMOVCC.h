// VISMOVCC "Movimenti conto corrente/cassa contante": every movement of the account chosen, the
// cash account included, by date with the running balance. It only reads; Esc closes it.
#pragma once

#include "common/ui/forms/esc_closing_form.h"

namespace zenfo {

class VISMOVCC : public EscClosingForm {
 public:
  static constexpr char WindowName[] = "VISMOVCC";
  VISMOVCC();

 protected:
  void load() override;

 private:
  void listChosen();
};

} // namespace zenfo
