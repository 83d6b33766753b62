// NUMERAZ "Intestazione e numerazione fogli": pre-numbered register sheets with the heading lines
// the operator types, straight to the printer.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "vat/numbered_sheets.h"

namespace zenfo {

class NUMERAZ : public Form {
 public:
  static constexpr char WindowName[] = "NUMERAZ";
  NUMERAZ();

 protected:
  void load() override;

 private:
  void printSheets();

  FieldBindings<SheetRun> fields_;
};

} // namespace zenfo
