// ANNMOVCA "Annullamento movimenti cassa": lists every account's movements from a date on and
// cancels the one chosen, its balance and the due dates a payment closed with it. Esc closes it.
#pragma once

#include "common/ui/forms/esc_closing_form.h"

namespace zenfo {

class ANNMOVCA : public EscClosingForm {
 public:
  static constexpr char WindowName[] = "ANNMOVCA";
  ANNMOVCA();

 private:
  void fillList();
  void cancelChosen();
};

} // namespace zenfo
