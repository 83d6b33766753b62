// STRIV "Stampa registro iva vendite": one month of the sales VAT register, ordinary or separate
// sectional, previewed or printed, and stored as the register's state when printed definitively.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "vat/register_state.h"
#include "vat/sales_register.h"

namespace zenfo {

class STRIV : public Form {
 public:
  static constexpr char WindowName[] = "STRIV";
  STRIV();

  void PrintSalesVatRegister();

 protected:
  void load() override;

 private:
  void showRegisterState(std::string_view counter, int16_t position);
  void showStoredState(const RegisterState& state);

  FieldBindings<SalesRegisterRequest> fields_;
};

} // namespace zenfo
