// LIQIVA1 "Liquidazione Iva annuale": the settlement of the whole working year from the credit
// brought from the previous year. It prints and stores nothing; the window stays open.
#pragma once

#include "common/ui/forms/esc_closing_form.h"

namespace zenfo {

class LIQIVA1 : public EscClosingForm {
 public:
  static constexpr char WindowName[] = "LIQIVA1";
  LIQIVA1();

 protected:
  void load() override;
};

} // namespace zenfo
