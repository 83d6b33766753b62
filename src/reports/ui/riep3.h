// riep3 "Stampa bilancio previsionale": a month's forecasts beside what the journals register up
// to a date, by group or by account, on the preview or straight to the printer.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class riep3 : public Form {
 public:
  static constexpr char WindowName[] = "riep3";
  riep3();

 protected:
  void load() override;

 private:
  void PrintBudget();
};

} // namespace zenfo
