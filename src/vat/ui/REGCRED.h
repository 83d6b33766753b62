// REGCRED "Registrazione credito Iva anno precedente": the VAT credit brought from the previous
// year, put in its slot of the VAT balances; the window closes once it is stored.
#pragma once

#include "common/ui/forms/esc_closing_form.h"

namespace zenfo {

class REGCRED : public EscClosingForm {
 public:
  static constexpr char WindowName[] = "REGCRED";
  REGCRED();

 private:
  void RegisterPreviousYearCredit();
};

} // namespace zenfo
