// varsi "Variazione saldo liquidazione iva": replaces the balance a month or a quarter carries
// into the next, after the operator confirms; only that one slot changes.
#pragma once

#include "common/ui/forms/esc_closing_form.h"

namespace zenfo {

class varsi : public EscClosingForm {
 public:
  static constexpr char WindowName[] = "varsi";
  varsi();

 protected:
  void load() override;

 private:
  void ChangeVatBalance();
};

} // namespace zenfo
