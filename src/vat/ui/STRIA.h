// STRIA "Stampa registro iva acquisti": one month of the purchase VAT register, previewed or
// printed, and stored as the register's state ("regia1") when printed definitively.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "vat/register_state.h"

#include <QString>

namespace zenfo {

struct PurchaseRegisterRequest {
  int month = 1;
  bool definitive = false;      // Check1
  bool companyHeading = true;   // Check3
  bool sheetNumbering = false;  // Check4
  QString firstSheet;           // text10
  bool sheetWithYear = false;   // Check5
  bool preview = false;         // Check2
  QString firstNumber;          // text2
  QString blankTopLines;        // text40
};

class STRIA : public Form {
 public:
  static constexpr char WindowName[] = "STRIA";
  STRIA();

  void PrintPurchaseVatRegister();

 protected:
  void load() override;

 private:
  void showStoredState(const RegisterState& state);

  FieldBindings<PurchaseRegisterRequest> fields_;
};

} // namespace zenfo
