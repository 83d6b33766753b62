// REGDATI "Variazione dati aziendali": the company in use's name, address, city and VAT number.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "archives/company_data.h"
#include "common/records/company_records.h"

namespace zenfo {

class REGDATI : public Form {
 public:
  static constexpr char WindowName[] = "REGDATI";
  REGDATI();

 protected:
  void load() override;

 private:
  void save();

  CompanyRecord opened_;  // as read when the window opened: the name the check compares with
  FieldBindings<CompanyDataInput> fields_;
};

} // namespace zenfo
