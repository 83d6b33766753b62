// ANNCC "Cancellazione conto corrente": deletes the bank account chosen, unless a movement names
// it. The cash account is not listed.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class ANNCC : public Form {
 public:
  static constexpr char WindowName[] = "ANNCC";
  ANNCC();

 protected:
  void load() override;

 private:
  void deleteChosen();
};

} // namespace zenfo
