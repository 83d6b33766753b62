// REGRAK "Registrazione ritenuta d'acconto": one withholding payment at a time into "Kra", with
// the causale of the Certificazione Unica. After each registration the window keeps the date and
// the causale for the next payment.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "withholding/withholding_registration.h"

namespace zenfo {

class REGRAK : public Form {
 public:
  static constexpr char WindowName[] = "REGRAK";
  REGRAK();

 protected:
  void load() override;

 private:
  void proposeTaxable();
  void registerPayment();
  void clearPayment();

  FieldBindings<CuWithholdingEntry> fields_;
};

} // namespace zenfo
