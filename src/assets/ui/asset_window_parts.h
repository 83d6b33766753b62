// What the asset windows with a plan grid share: the grid as their control table places it, the
// blank plan they show before an asset or a plan is there, their place at the main window's top
// left corner, and the asset they load by its description.
#pragma once

#include "assets/depreciation_plan.h"
#include "common/records/asset_record.h"
#include "common/records/table.h"
#include "common/ui/forms/control_table.h"
#include "common/ui/forms/form.h"

#include <functional>

class QWidget;

namespace zenfo {

// The plan grid TDBGrid1, where the registration, change and view windows place it unless told.
ControlSpec planGridControl(int tabIndex, int top = 3240, int height = 2295);

// One blank row, which the grid shows empty.
PlanGridArray blankPlan();

// Moves a child window to the main window's left edge and, with `top`, to its top edge too.
void placeAtMainWindowEdge(Form& window, bool top);

// The description field `field` as it is left: the asset of that description, still in service,
// handed to `load`. A blank field is accepted and a description no asset has refused, loading
// nothing; an asset disposed of is told ("Bene già dismesso") and accepted, not loaded.
LeaveResult loadAssetDescribedIn(Form& window, const QString& field, const std::function<void(const Read<AssetRecord>&)>& load);

} // namespace zenfo
