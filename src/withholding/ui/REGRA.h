// REGRA "Registrazione ritenuta d'acconto": the registration of the working years up to 2014
// into "ra", with a free causale and the withholding worked out from a rate. After each
// registration the window keeps the date and the rate.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "withholding/withholding_registration.h"

namespace zenfo {

class REGRA : public Form {
 public:
  static constexpr char WindowName[] = "REGRA";
  REGRA();

 protected:
  void load() override;

 private:
  void showComputedWithholding();
  void registerPayment();
  void clearPayment();

  FieldBindings<WithholdingEntry> fields_;
};

} // namespace zenfo
