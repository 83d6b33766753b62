// VIVA "Situazione Iva": the VAT position of a month or a quarter on screen, worked out afresh at
// each "OK"; choosing another period empties the figures shown.
#pragma once

#include "common/ui/forms/esc_closing_form.h"

namespace zenfo {

class VIVA : public EscClosingForm {
 public:
  static constexpr char WindowName[] = "VIVA";
  VIVA();

 protected:
  void load() override;

 private:
  void clearValues();
  void showPosition();
};

} // namespace zenfo
