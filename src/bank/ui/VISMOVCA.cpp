#include "bank/ui/VISMOVCA.h"

#include "bank/movement_reports.h"
#include "bank/ui/movement_windows.h"
#include "common/dates.h"
#include "common/ui/forms/forms.h"
#include "common/hourglass.h"
#include "common/globals.h"

#include <QTableWidget>

namespace zenfo {

namespace {

FormSpec vismovcaSpec() {
  FormSpec spec;
  spec.name = VISMOVCA::WindowName;
  spec.caption = QStringLiteral("Movimenti cassa");
  spec.width = 15300;
  spec.height = 7080;
  return spec;
}

ControlTable vismovcaControls() {
  ControlTable table = movementDateControls();
  table.push_back(movementGrid("Grid1", true, 240, 720, 6120).tabIndex(2));
  return table;
}

} // namespace

VISMOVCA::VISMOVCA() : EscClosingForm(vismovcaSpec(), vismovcaControls(), {"text1", "text2", "Grid1"}) {
  useUncheckedDateField(*this, "text1", [] { return TodayText; });
  useUncheckedDateField(*this, "text2", [this] { return text("text1"); });
  // Every departure from "Alla data:" lists again, after its untouched text took the start date.
  onLeave("text2", [this] { list(); });
}

void VISMOVCA::load() { setUpMovementGrid(control<QTableWidget>("Grid1")); }

void VISMOVCA::list() {
  // A refused date leaves the grid as it was and the focus where the operator put it.
  const std::optional<MovementDates> dates = checkMovementDates(*this, "text1", "text2", false);
  if (!dates) return;
  const Hourglass busy;
  std::vector<QStringList> rows;
  for (CashBookRow& row : ListMovementsInRange(DateToKey(dates->from), DateToKey(dates->to)))
    rows.push_back(std::move(row.cells) << row.accountName);
  showMovementRows(*this, "Grid1", rows);
}

} // namespace zenfo
