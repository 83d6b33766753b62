#include "bank/ui/VISMOVCA.h"

#include "bank/movement_reports.h"
#include "bank/ui/movement_windows.h"
#include "common/dates.h"
#include "common/forms/forms.h"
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
  return {
      ctl::label("Label1", "Dalla data:", 240, 270, 1095, 255),
      ctl::date("text1", 1440, 240, 1335, 285).tabIndex(0),
      ctl::label("Label2", "Alla data:", 3000, 270, 975, 255),
      ctl::date("text2", 4080, 240, 1335, 285).tabIndex(1),
      movementGrid("Grid1", true, 240, 720, 6120).tabIndex(2),
  };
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
