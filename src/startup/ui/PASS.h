// PASS: the company password prompt, shown modally by the company choice when the chosen
// company has a password. It returns only once the right password is typed; the sixth wrong
// entry, or closing the prompt, ends the program (endProgram).
#pragma once

#include "common/ui/forms/forms.h"

#include <cstdint>

namespace zenfo {

class PASS : public Form {
  Q_OBJECT

 public:
  PASS();

 protected:
  void load() override;
  bool queryClose() override;

 private:
  void confirm();

  int16_t wrongEntries_ = 0;
};

} // namespace zenfo
