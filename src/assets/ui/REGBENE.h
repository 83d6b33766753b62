// REGBENE "Registrazione bene ammortizzabile": a new asset's data, its plan made with
// "&Pianifica" and adjusted in the grid, registered under a new number with "&Registra".
#pragma once

#include "assets/ui/asset_entry_form.h"

namespace zenfo {

class REGBENE : public AssetEntryForm {
 public:
  static constexpr char WindowName[] = "REGBENE";
  REGBENE();

 protected:
  void load() override;
  void showEvent(QShowEvent* event) override;

 private:
  LeaveResult checkDescription();
  void plan();
  void registerEntry();
  void clearEntry();
};

} // namespace zenfo
