// STRIC "Stampa registro iva corrispettivi": one month of the receipts VAT register, previewed or
// printed. It stores nothing.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"

#include <QString>

namespace zenfo {

struct ReceiptsRegisterRequest {
  int month = 1;
  bool companyHeading = true;  // Check1
  bool sheetNumbering = false; // Check4
  QString firstSheet;          // text10
  bool sheetWithYear = false;  // Check5
  bool preview = false;        // Check2
  QString blankTopLines;       // text40
};

class STRIC : public Form {
 public:
  static constexpr char WindowName[] = "STRIC";
  STRIC();

  void PrintReceiptsVatRegister();

 protected:
  void load() override;

 private:
  FieldBindings<ReceiptsRegisterRequest> fields_;
};

} // namespace zenfo
