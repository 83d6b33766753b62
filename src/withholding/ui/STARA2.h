// STARA2 "Stampa certificazione ritenuta d'acconto": the certificate of the older-layout
// withholdings of the working year, for one supplier or agent or for all of them.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "withholding/withholding_certificate.h"

namespace zenfo {

class STARA2 : public Form {
 public:
  static constexpr char WindowName[] = "STARA2";
  STARA2();

 protected:
  void load() override;

 private:
  void chooseScope();
  void print();

  FieldBindings<CertificateSettings> fields_;
};

} // namespace zenfo
