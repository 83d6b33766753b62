/*
 * Prepares a settlement, prints its lines and stores the balance according to how the print ended.
 * The annual run only adjusts its request and then follows the same path.
 */
#include "vat/ui/settlement_print.h"

#include "common/ui/report/report_printer.h"

namespace zenfo {

SettlementRunResult PrintVatSettlement(const SettlementRequest& request) {
  PreparedSettlement prepared = prepareSettlement(request);
  SettlementRunResult run{prepared.outcome, prepared.cancelled, std::nullopt, false};
  // Nothing to print: the caller gets the outcome and the cancelled flag, with no settlement and
  // stored false.
  if (!prepared.settlement) return run;
  ReportPrinter printer;
  printer.StartReport(request.preview);
  for (const QString& line : prepared.settlement->lines) printer.PrintReportLine(line);
  // EndReport runs before the store, which receives its result; prepared must still be whole here,
  // so the settlement is moved out only afterwards.
  run.stored = storeSettledBalance(prepared, printer.EndReport());
  run.settlement = std::move(prepared.settlement);
  return run;
}

// The request is taken by value, so these overrides do not touch the caller's copy.
SettlementRunResult PrintAnnualVatSettlement(SettlementRequest request) {
  request.settings.period = VatPeriod::annual();
  request.settings.interest = false;
  request.settings.note1.clear();
  request.settings.note2.clear();
  request.definitive = false;
  return PrintVatSettlement(request);
}

} // namespace zenfo
