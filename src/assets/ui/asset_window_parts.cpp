#include "assets/ui/asset_window_parts.h"

#include "assets/ui/plan_grid.h"
#include "common/ui/forms/form.h"
#include "common/forms/twips.h"

#include <QMdiSubWindow>

namespace zenfo {

ControlSpec planGridControl(int tabIndex, int top, int height) {
  return ctl::custom<PlanGrid>("TDBGrid1", 240, top, 10455, height).tabIndex(tabIndex);
}

PlanGridArray blankPlan() { return PlanGridArray({PlanGridRow{}}); }

void placeAtMainWindowEdge(Form& window, bool top) {
  auto* sub = qobject_cast<QMdiSubWindow*>(window.parentWidget());
  if (!sub) return;
  sub->move(twipsToPixels(1), top ? twipsToPixels(1) : sub->y());
}

} // namespace zenfo
