// SOLL "Stampa lettera di sollecito pagamenti": reminder letters to one customer or to every
// customer with open due dates up to a day, under twelve lines kept in the parameters.
#pragma once

#include "common/forms/form.h"

namespace zenfo {

class SOLL : public Form {
 public:
  static constexpr char WindowName[] = "SOLL";
  SOLL();

 protected:
  void load() override;

 private:
  void PrintReminderLetters();
};

} // namespace zenfo
