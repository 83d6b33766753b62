// rtiva "Registrazione tabella Iva": the 25 rows of the VAT code table, edited together and
// written together by "&Registra", which then closes the window. It opens on the first code,
// and Enter in the rows moves on as Tab does: only "&Registra" itself writes.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "masterdata/vat_code_table.h"

namespace zenfo {

class rtiva : public Form {
 public:
  static constexpr char WindowName[] = "rtiva";
  rtiva();

 protected:
  void load() override;

 private:
  void save();

  FieldBindings<VatCodeRows> fields_;
  // The rows as the window read them: a save writes only what was changed from them.
  VatCodeRows loaded_;
};

} // namespace zenfo
