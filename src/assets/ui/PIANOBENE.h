// PIANOBENE "Registrazione manuale piano ammortamento": an asset's plan rewritten by hand, row
// by row, and stored as a manual plan; the booked years stay as they are.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class PlanGrid;
class PlanGridArray;

class PIANOBENE : public Form {
 public:
  static constexpr char WindowName[] = "PIANOBENE";
  PIANOBENE();

 protected:
  void load() override;
  void showEvent(QShowEvent* event) override;

 private:
  PlanGrid* grid() const;
  LeaveResult LoadAssetForManualPlan();
  void dropPlan();
  void cellStored(int row, int column, const QString& typed);
  void present(const PlanGridArray& plan);
  void append();
  void removeLast();
  void save();

  QString loadedKey_; // the asset whose plan the grid holds; empty while it holds none
};

} // namespace zenfo
