// VISMOVCA "Movimenti cassa": the cash book on screen, every account's movements between two
// dates with one running balance over all of them and each movement's account. Leaving "Alla
// data:" lists; it only reads, and Esc closes it.
#pragma once

#include "common/ui/forms/esc_closing_form.h"

namespace zenfo {

class VISMOVCA : public EscClosingForm {
 public:
  static constexpr char WindowName[] = "VISMOVCA";
  VISMOVCA();

 protected:
  void load() override;

 private:
  void list();
};

} // namespace zenfo
