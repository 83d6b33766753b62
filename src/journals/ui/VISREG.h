// VISREG "Visualizzazione registrazioni": every registration of one VAT journal, to look at.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class VISREG : public Form {
 public:
  static constexpr char WindowName[] = "VISREG";
  VISREG();
};

} // namespace zenfo
