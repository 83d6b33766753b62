// LIQIVA "Liquidazione Iva": the periodic VAT settlement of a month or a quarter. "OK" runs the
// settlement and the window stays open with its choices, to run it again (a preview first, then
// definitive).
#pragma once

#include "common/ui/forms/esc_closing_form.h"

namespace zenfo {

class LIQIVA : public EscClosingForm {
 public:
  static constexpr char WindowName[] = "LIQIVA";
  LIQIVA();

 protected:
  void load() override;

 private:
  void interestRule();
  void interestRateRule();
};

} // namespace zenfo
