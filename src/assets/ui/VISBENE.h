// VISBENE "Bene ammortizzabile": one asset shown read-only with its plan, the booked years in
// the style Prospective; the asset is named in text17 (F5: the asset lookup list).
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class PlanGrid;

class VISBENE : public Form {
 public:
  static constexpr char WindowName[] = "VISBENE";
  VISBENE();

 protected:
  void load() override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  PlanGrid* grid() const;
  bool LoadAssetForView();
};

} // namespace zenfo
