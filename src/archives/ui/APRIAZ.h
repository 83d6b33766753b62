// APRIAZ "Apertura archivi nuova azienda": a new company with the file set of its first year.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "archives/new_company.h"

namespace zenfo {

class APRIAZ : public Form {
 public:
  static constexpr char WindowName[] = "APRIAZ";
  APRIAZ();

 protected:
  void load() override;

 private:
  void createCompany();

  FieldBindings<NewCompanyInput> fields_;
};

} // namespace zenfo
