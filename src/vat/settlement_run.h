// The settlement run behind "OK" of the periodic, alternative and annual windows, up to its
// pages: the VAT code snapshot, the balances and the three journals read once and the settlement
// composed (settlement.h); then, once the pages exist, the balance a definitive run carries.
#pragma once

#include "common/forms/outcome.h"
#include "common/report/print_outcome.h"
#include "vat/settlement.h"

#include <cstdint>
#include <optional>

namespace zenfo {

// The lines of the working year's journals that a settlement or the VAT position reads, each
// journal opened, read by the engine's scan and closed. A journal that could not be opened or
// read whole (reported) ends the reading (`readFailed`): neither the settlement nor the position
// is made of the others. An operator who cancels the progress window gets nothing (`cancelled`).
struct VatBooksRead {
  VatBooks books;
  bool readFailed = false;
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

// A run up to its pages: refused before anything was read (the missing receipts amount),
// cancelled by the operator while the journals were read, or the settlement composed.
struct PreparedSettlement {
  Outcome outcome;
  bool cancelled = false;
  std::optional<SettlementResult> settlement;
  // The balance may be carried: the run is definitive, for a month or a quarter, and the
  // journals and the balances were read whole.
  bool storable = false;
};

// The settings the windows cannot give: the working year, the company's heading texts and the
// minimum VAT debit of the parameters.
void fillProgramSettings(SettlementSettings& settings);

// Everything before the print: the code table, the balances and the journals read once, the
// settlement composed, the purchase codes the ventilation could not find reported.
PreparedSettlement prepareSettlement(const SettlementRequest& request);

// Stores the balance a storable run carries once its pages reached a printer or a PDF file,
// under the lock of the balances record and only in the period's slot. True when it stored.
[[nodiscard]] bool storeSettledBalance(const PreparedSettlement& prepared, PrintOutcome printed);

} // namespace zenfo
