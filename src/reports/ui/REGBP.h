// REGBP "Registrazione dati bilancio previsionale": the twelve monthly forecasts of a group or
// an account, shown when its name is left and replaced by "&Registra".
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "reports/budget.h"

namespace zenfo {

class REGBP : public Form {
 public:
  static constexpr char WindowName[] = "REGBP";
  REGBP();

 private:
  void confirm();

  FieldBindings<MonthlyForecasts> months_;
};

} // namespace zenfo
