// The settlement run behind "OK" of the periodic, alternative and annual windows: the VAT code
// snapshot, the balances and the three journals read once, the settlement composed
// (settlement.h), printed through the report printer and, when definitive, its balance stored.
#pragma once

#include "common/forms/outcome.h"
#include "vat/settlement.h"

#include <cstdint>
#include <optional>

namespace zenfo {

// The lines of the working year's journals that a settlement or the VAT position reads, each
// journal opened, read by the engine's scan and closed. `complete` is false when a journal could
// not be opened or a read failed (the open reports its own failure; the lines read until then
// are kept). An operator who cancels the progress window gets nothing (`cancelled`).
struct VatBooksRead {
  VatBooks books;
  bool complete = true;
  bool cancelled = false;
};
struct VatJournalChoice {
  bool purchases = true;
  bool sales = true;
  bool receipts = true;
};
VatBooksRead readVatBooks(VatJournalChoice journals, const QString& progressTitle);

struct SettlementRequest {
  SettlementSettings settings;
  bool preview = false;
  bool definitive = false;  // the period's balance is stored once the pages exist
};

struct SettlementRunResult {
  // Refused before anything was read (the missing receipts amount), or done.
  Outcome outcome;
  bool cancelled = false;
  std::optional<SettlementResult> settlement;
  bool stored = false;
};

// The settings the windows cannot give: the working year, the company's heading texts and the
// minimum VAT debit of the parameters.
void fillProgramSettings(SettlementSettings& settings);

// The whole run. Stores only when definitive, the journals and the balances were read whole and
// the pages reached a printer or a PDF file; then under the lock of the balances record, only the
// period's slot.
SettlementRunResult PrintVatSettlement(const SettlementRequest& request);

// The same over the whole working year: every line of the three journals, the credit brought
// from the previous year, no interest and no notes, and nothing stored whatever the options.
SettlementRunResult PrintAnnualVatSettlement(SettlementRequest request);

} // namespace zenfo
