// RIEPCORR "Riepilogo iva corrispettivi": the receipts of a range of dates summed by rate on
// screen. It prints and writes nothing.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "vat/receipts_summary.h"

namespace zenfo {

class RateRows;

class RIEPCORR : public Form {
 public:
  static constexpr char WindowName[] = "RIEPCORR";
  RIEPCORR();

 protected:
  void load() override;

 private:
  void clearSummary();
  void showSummary();
  RateRows* rows() const;

  FieldBindings<ReceiptsSummary> fields_;
};

} // namespace zenfo
