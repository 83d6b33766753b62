// vistiva "Tabella Iva": the 25 rows of the VAT code table, read once as the window opens and
// shown read-only. Esc closes it.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/esc_closing_form.h"
#include "masterdata/vat_code_table.h"

namespace zenfo {

class vistiva : public EscClosingForm {
 public:
  static constexpr char WindowName[] = "vistiva";
  vistiva();

 protected:
  void load() override;
  void showEvent(QShowEvent* event) override;

 private:
  FieldBindings<VatCodeRows> fields_;
};

} // namespace zenfo
