// RPC "Registrazione piano dei conti": registers new mastri and conti. A mastro gets its side,
// costs or revenues; a conto the mastro chosen in the list of all mastri.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "masterdata/account_registration.h"

namespace zenfo {

class RPC : public Form {
 public:
  static constexpr char WindowName[] = "RPC";
  RPC();

 protected:
  void load() override;

 private:
  void mastroMode();
  void contoMode();
  void registerEntry();

  FieldBindings<AccountRegistration> fields_;
};

} // namespace zenfo
