// REGMVCC2 "Registrazione giroconto  c/c e cassa contante": a transfer of one amount from the
// account under "Avere" to the one under "Dare", both movements and both balances as one unit.
#pragma once

#include "bank/movement_registration.h"
#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"

namespace zenfo {

class REGMVCC2 : public Form {
 public:
  static constexpr char WindowName[] = "REGMVCC2";
  REGMVCC2();

 protected:
  void load() override;

 private:
  void registerEntry();

  FieldBindings<TransferRegistration> fields_;
};

} // namespace zenfo
