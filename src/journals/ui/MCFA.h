// "Registrazione fattura acquisto": one purchase invoice at a time, registered under its
// protocol and cleared for the next one. With NonDeductibleVatParam 1 an invoice with
// non-deductible VAT ends in the panel below the lines, which posts that VAT as a cost.
#pragma once

#include "journals/ui/journal_window.h"

namespace zenfo {

class MCFA : public JournalWindow {
 public:
  static constexpr char WindowName[] = "MCFA";
  MCFA();

 protected:
  void load() override;

 private:
  void registerInvoice();
  void openCostPanel(const QString& amount);
  void postCost();
  // Shows or hides the panel, the rest of the window disabled while it is shown.
  void showCostPanel(bool shown);
  void setClientHeight(int twips);
};

} // namespace zenfo
