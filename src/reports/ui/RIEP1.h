// RIEP1 "Riepilogo costi e ricavi": the year's revenue groups beside its cost groups with their
// totals, summed once as the window opens. Esc closes it.
#pragma once

#include "common/ui/forms/esc_closing_form.h"

namespace zenfo {

class RIEP1 : public EscClosingForm {
 public:
  static constexpr char WindowName[] = "RIEP1";
  RIEP1();

 protected:
  void load() override;
};

} // namespace zenfo
