// REGMOVCC "Registrazione movimenti c/c e cassa contante": one deposit or withdrawal at a time
// on a bank account or the cash account, with its balance. It stays open for the next one.
#pragma once

#include "bank/movement_registration.h"
#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"

namespace zenfo {

class REGMOVCC : public Form {
 public:
  static constexpr char WindowName[] = "REGMOVCC";
  REGMOVCC();

 protected:
  void load() override;

 private:
  void deposit();
  void withdrawal();
  void registerEntry();

  FieldBindings<MovementRegistration> fields_;
};

} // namespace zenfo
