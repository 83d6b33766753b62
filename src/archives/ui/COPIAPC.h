// COPIAPC "Copia archivi": the chart of accounts of the year in use copied into another
// company's opened year.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "archives/chart_copy.h"

namespace zenfo {

class COPIAPC : public Form {
 public:
  static constexpr char WindowName[] = "COPIAPC";
  COPIAPC();

 protected:
  void load() override;

 private:
  void copyChart();

  FieldBindings<ChartCopyInput> fields_;
};

} // namespace zenfo
