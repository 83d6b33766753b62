// The settlement printed: the run prepared (settlement_run.h), its lines handed to the report
// printer, the pages sent to the preview or the printer, and the balance stored once they exist.
#pragma once

#include "vat/settlement_run.h"

namespace zenfo {

struct SettlementRunResult {
  // Refused before anything was read (the missing receipts amount), or done.
  Outcome outcome;
  bool cancelled = false;
  std::optional<SettlementResult> settlement;
  bool stored = false;
};

// The periodic settlement of a month or a quarter.
SettlementRunResult PrintVatSettlement(const SettlementRequest& request);

// The same over the whole working year: every line of the three journals, the credit brought
// from the previous year, no interest and no notes, and nothing stored whatever the options.
SettlementRunResult PrintAnnualVatSettlement(SettlementRequest request);

} // namespace zenfo
