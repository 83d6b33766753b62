/*
 * Prints asset cards through a ReportPrinter, for one asset found by its description or for a run
 * through the register. Each public function gets its records first and only then starts a report,
 * so a failed read leaves no document begun. printCard turns one record into lines, while its
 * callers start the report, break the pages and end it.
 */
#include "assets/ui/asset_card_print.h"

#include "assets/asset_file.h"
#include "common/work_session.h"
#include "common/message.h"
#include "common/ui/report/report_printer.h"

namespace zenfo {

namespace {

// Where the printed asset's look-up that could not be read is reported.
constexpr int16_t AssetCardLookupPosition = 1156;

void printCard(ReportPrinter& printer, const AssetRecord& asset, const CardOptions& options) {
  for (const QString& line : assetCardLines(asset, options)) printer.PrintReportLine(line);
}

} // namespace

bool PrintSingleAssetCard(const QString& description, const CardPrintRequest& request) {
  if (description.isEmpty()) return false;
  Read<AssetRecord> found;
  switch (lookUpAssetShown(description, found, AssetCardLookupPosition)) {
    case Lookup::Found: break;
    case Lookup::NotFound: beep(); return false;
    // No beep here: the look-up has already reported its failure.
    case Lookup::Failed: return false;
  }
  ReportPrinter printer;
  printer.StartReport(request.preview);
  CardOptions options = request.card;
  options.sheet.numbered = false;
  printCard(printer, found.record(), options);
  printer.EndReport();
  return true;
}

namespace {

// The register read whole before a page is made; none when it could not be (reported).
[[nodiscard]] std::optional<std::vector<AssetRecord>> registerRead() {
  // The session lasts only for this read and ends on return, before the caller starts printing.
  WorkSession session;
  session.useShared<AssetRecord>();
  return assetsInOrder();
}

} // namespace

void PrintAssetCardsByCategory(const QString& category, const QString& assetClass, const CardPrintRequest& request) {
  const std::optional<std::vector<AssetRecord>> assets = registerRead();
  if (!assets) return;
  ReportPrinter printer;
  printer.StartReport(request.preview);
  CardOptions options = request.card;
  options.sheet.numbered = false;
  // When no asset matches, the report is still started and ended, with no card in it.
  for (const AssetRecord& asset : *assets) {
    if (matchesAssetFilter(category, asset.AssetCategory) && matchesAssetFilter(assetClass, asset.AssetClass)) {
      printCard(printer, asset, options);
      printer.newPage();
    }
  }
  printer.EndReport();
}

void PrintAllAssetCards(const CardPrintRequest& request) {
  const std::optional<std::vector<AssetRecord>> assets = registerRead();
  if (!assets) return;
  ReportPrinter printer;
  printer.StartReport(request.preview);
  // A copy, because the sheet number advances while the request is const: from 5, three assets get
  // sheets 5, 6 and 7.
  CardOptions options = request.card;
  for (const AssetRecord& asset : *assets) {
    printCard(printer, asset, options);
    printer.newPage();
    ++options.sheet.number; // the sheets count cards, not pages
  }
  printer.EndReport();
}

} // namespace zenfo
