#include "assets/ui/asset_window_parts.h"

#include "assets/asset_file.h"
#include "assets/ui/plan_grid.h"
#include "common/forms/twips.h"
#include "common/message.h"

#include <QMdiSubWindow>

namespace zenfo {

namespace {
// Where the chosen asset's look-up that could not be read is reported.
constexpr int16_t AssetWindowLookupPosition = 1158;
} // namespace

ControlSpec planGridControl(int tabIndex, int top, int height) {
  return ctl::custom<PlanGrid>("TDBGrid1", 240, top, 10455, height).tabIndex(tabIndex);
}

PlanGridArray blankPlan() { return PlanGridArray({PlanGridRow{}}); }

void placeAtMainWindowEdge(Form& window, bool top) {
  auto* sub = qobject_cast<QMdiSubWindow*>(window.parentWidget());
  if (!sub) return;
  sub->move(twipsToPixels(1), top ? twipsToPixels(1) : sub->y());
}

LeaveResult loadAssetDescribedIn(Form& window, const QString& field, const std::function<void(const Read<AssetRecord>&)>& load) {
  const QString description = window.text(field);
  if (description.isEmpty()) return LeaveResult::Accept;
  Read<AssetRecord> found;
  // A look-up that failed has been said; the field is refused as for a description not found.
  if (lookUpAssetShown(description, found, AssetWindowLookupPosition) != Lookup::Found) return LeaveResult::Refuse;
  if (found.record().DisposedFlag == 1) {
    beep();
    ShowMessage(QStringLiteral("Bene già dismesso"), 48, QString());
    return LeaveResult::Accept;
  }
  load(found);
  return LeaveResult::Accept;
}

} // namespace zenfo
