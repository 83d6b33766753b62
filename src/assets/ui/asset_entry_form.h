// What the registration and change windows share: the asset's data fields with their captions,
// the rules of the amount and percentage fields, and the plan grid whose edits are rebalanced.
#pragma once

#include "assets/asset_registration.h"
#include "common/ui/forms/control_table.h"
#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"

namespace zenfo {

class PlanGrid;

class AssetEntryForm : public Form {
 public:
  // The data fields text1 to text10 and their captions, in the tab order from `firstTab`
  // (text1, Text2, text3, Text4, Text5, Text6, text7, text9, text10).
  static ControlTable entryFieldControls(int firstTab);

 protected:
  AssetEntryForm(FormSpec spec, const ControlTable& controls);

  PlanGrid* grid() const;
  AssetEntry entry() const { return fields_.read(); }

  LeaveResult checkPercent();
  void amountsChanged();
  // After the amount to depreciate was worked out again from the cost and the amount already
  // depreciated.
  virtual void amountToDepreciateChanged(Currency amount) {}
  // The grid's cell stored: the plan rebalanced at the rate in text9, or the refusal shown and
  // the previous plan kept. `warnPastAmount`: the registration's warning after each edit.
  void rebalanceCell(int row, int column, const QString& typed, bool warnPastAmount);
  // Shows `plan` with the focus in the grid.
  void showPlan(const PlanGridArray& plan);

  FieldBindings<AssetEntry> fields_;
};

} // namespace zenfo
