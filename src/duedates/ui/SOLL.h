// SOLL "Stampa lettera di sollecito pagamenti": reminder letters to one customer or to every
// customer with open due dates up to a day, under twelve lines kept in the parameters.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "duedates/reminder_letters.h"

namespace zenfo {

class SOLL : public Form {
 public:
  static constexpr char WindowName[] = "SOLL";
  SOLL();

 protected:
  void load() override;

 private:
  void PrintReminderLetters();

  FieldBindings<ReminderLetterText> letter_;
};

// Runs the letters, each printed as a document of its own as soon as it is composed (with the
// preview, each shown in turn), and stores the letter's lines as remindCustomers does.
ReminderRunResult printEachReminderLetter(const ReminderRun& run);

} // namespace zenfo
