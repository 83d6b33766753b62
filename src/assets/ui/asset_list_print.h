// Printing the list of the company's assets, with their amounts and totals.
#pragma once

#include <QString>

namespace zenfo {

struct AssetListRequest {
  QString category;   // empty: every category; else equal letter case aside
  QString assetClass; // the same for the class
  bool withDisposed = false;
  bool notes = false;
  bool preview = false;
};

void PrintAssetList(const AssetListRequest& request);

} // namespace zenfo
