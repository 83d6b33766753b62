// LIQIVAXX "Liquidazione Iva": the second way of asking for the periodic settlement, the
// choices in three frames. "OK" runs the same settlement as LIQIVA and the window closes,
// whatever the run did.
#pragma once

#include "common/ui/forms/esc_closing_form.h"

namespace zenfo {

class LIQIVAXX : public EscClosingForm {
 public:
  static constexpr char WindowName[] = "LIQIVAXX";
  LIQIVAXX();

 protected:
  void load() override;

 private:
  void periodRule();
};

} // namespace zenfo
