// "Registrazione nota di credito fornitore": a supplier's credit note, typed as printed on nine
// lines, stored with its amounts negated under its protocol, and cleared for the next one.
#pragma once

#include "journals/ui/MCFAW.h"

namespace zenfo {

class MCCA : public MCFAW {
 public:
  static constexpr char WindowName[] = "MCCA";
  MCCA();
};

// The credit note's rows over the purchase layout: its captions, the supplier's row at
// `supplierTop`, the lines and totals lower down, the earlier-year box above the buttons.
void arrangeSupplierCreditNote(ControlTable& table, int supplierTop, int boxTop, int buttonsTop);

} // namespace zenfo
