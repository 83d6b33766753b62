#include "assets/ui/asset_list_print.h"

#include "assets/asset_file.h"
#include "common/work_session.h"
#include "assets/asset_prints.h"
#include "common/data_file_images.h"
#include "common/report/report_pager.h"
#include "common/ui/report/report_printer.h"

namespace zenfo {

void PrintAssetList(const AssetListRequest& request) {
  // The register is read whole before a page is made: no total of part of it.
  std::optional<std::vector<AssetRecord>> assets;
  {
    WorkSession session;
    session.useShared<AssetRecord>();
    assets = assetsInOrder();
  }
  if (!assets) return;
  ReportPrinter printer;
  const QString company = CompanyReadRecord.CompanyName;
  ReportPager pager(printer, [company](int) { return listPageHeader(company); }, listPageRule());
  printer.StartReport(request.preview);
  pager.begin();
  AssetFigures totals;
  {
    for (const AssetRecord& asset : *assets) {
      if (asset.DisposedFlag != 0 && !request.withDisposed) continue;
      if (!matchesAssetFilter(request.category, asset.AssetCategory) ||
          !matchesAssetFilter(request.assetClass, asset.AssetClass))
        continue;
      const AssetFigures f = assetFigures(asset);
      totals.planTotal += f.planTotal;
      totals.bookedTotal += f.bookedTotal;
      totals.residual += f.residual;
      // The page check comes after the note, so an asset's line and its note stay together.
      pager.printLineWithoutCheck(listAssetLine(asset.AssetDescription, f, asset.DisposedFlag == 1));
      if (request.notes && !asset.AssetNote.trimmed().isEmpty())
        pager.printLineWithoutCheck(QStringLiteral("  ") + asset.AssetNote);
      pager.checkPage();
    }
  }
  pager.printUncountedLine(listTotalRule());
  pager.printUncountedLine(listTotalsLine(totals));
  printer.EndReport();
}

} // namespace zenfo
