// ESPORTAFV "Esportazione/stampa dati fatture vendita": the sales to customers with a fiscal code
// and no VAT number, printed through the preview or written to a fixed-column or a
// semicolon-separated file. It stays open with its choice and can run again.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class ESPORTAFV : public Form {
 public:
  static constexpr char WindowName[] = "ESPORTAFV";
  ESPORTAFV();

 protected:
  void load() override;

 private:
  void ExportSalesData();
};

} // namespace zenfo
