// What the asset windows with a plan grid share: the grid as their control table places it, the
// blank plan they show before an asset or a plan is there, and their place at the main window's
// top left corner.
#pragma once

#include "assets/depreciation_plan.h"
#include "common/ui/forms/control_table.h"

class QWidget;

namespace zenfo {

class Form;

// The plan grid TDBGrid1, where the registration, change and view windows place it unless told.
ControlSpec planGridControl(int tabIndex, int top = 3240, int height = 2295);

// One blank row, which the grid shows empty.
PlanGridArray blankPlan();

// Moves a child window to the main window's left edge and, with `top`, to its top edge too.
void placeAtMainWindowEdge(Form& window, bool top);

} // namespace zenfo
