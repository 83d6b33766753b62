// VARBENE "Variazione bene ammortizzabile": a stored asset loaded by its description (text17),
// its data and plan changed, the booked years protected, and the asset rewritten under its key.
#pragma once

#include "assets/ui/asset_entry_form.h"
#include "common/records/asset_record.h"
#include "common/records/table.h"

namespace zenfo {

class VARBENE : public AssetEntryForm {
 public:
  static constexpr char WindowName[] = "VARBENE";
  VARBENE();

 protected:
  void load() override;
  void showEvent(QShowEvent* event) override;
  void amountToDepreciateChanged(Currency amount) override;

 private:
  LeaveResult LoadAssetForChange();
  void showAsset(const Read<AssetRecord>& found);
  void RecalculateAssetPlan();
  void save();
  void clearDown();

  QString CurrentAssetKey;
  QString LoadedDescription;
  // The asset as loaded: a save writes only what was changed from it.
  AssetRecord loadedAsset_;
};

} // namespace zenfo
