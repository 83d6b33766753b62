// VISCC "Conto corrente": one bank account's data, notes and balance, read only. The cash
// account is not listed. Esc closes it.
#pragma once

#include "common/ui/forms/esc_closing_form.h"

class QComboBox;

namespace zenfo {

class VISCC : public EscClosingForm {
 public:
  static constexpr char WindowName[] = "VISCC";
  VISCC();

 protected:
  void load() override;

 private:
  void showChosen();
};

} // namespace zenfo
