// PROGRES "Progressivi contabili": the last purchase protocol, correctable after "&Variazione",
// and the months last printed definitively in the purchase and sales VAT registers.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class PROGRES : public Form {
 public:
  static constexpr char WindowName[] = "PROGRES";
  PROGRES();

 protected:
  void load() override;

 private:
  void allowChange();
  void confirm();
  void setProtocolEditable(bool editable);
};

} // namespace zenfo
