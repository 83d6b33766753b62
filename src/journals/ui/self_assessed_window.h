// The purchase invoices whose VAT the buyer self-assesses: one window class, two windows that
// differ only in their caption, "Registrazione fattura acquisto reverse charge" (MCREVERSE) and
// "Registrazione fattura acquisto intracomunitaria" (MCINTRA). Above the separator the purchase
// as the supplier invoiced it, five lines; below it the sales line the VAT is self-assessed on,
// whose amounts are the sums of the purchase lines.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "journals/self_assessed_purchase.h"

namespace zenfo {

class SelfAssessedPurchaseWindow : public Form {
 public:
  SelfAssessedPurchaseWindow(const QString& name, const QString& caption);

  SelfAssessedEntry typedEntry() const;

 private:
  // Text6 and line 5 from the purchase lines as they stand.
  void showTotals();
  LeaveResult leaveSalesNumber();
  LeaveResult leaveSalesVatCode();
  void registerPurchase();
  void clearForNextDocument();

  // The registration date, which the next document keeps; the rest of the header and the sales
  // number and customer, which it clears; the purchase lines and, as the last line, the sales
  // line (no account).
  FieldBindings<SelfAssessedEntry> registration_{*this};
  FieldBindings<SelfAssessedEntry> document_{*this};
  FieldBindings<SelfAssessedEntry> lines_{*this};
};

class MCREVERSE : public SelfAssessedPurchaseWindow {
 public:
  static constexpr char WindowName[] = "MCREVERSE";
  MCREVERSE();
};

class MCINTRA : public SelfAssessedPurchaseWindow {
 public:
  static constexpr char WindowName[] = "MCINTRA";
  MCINTRA();
};

// The windows' control table.
ControlTable selfAssessedControls();

} // namespace zenfo
