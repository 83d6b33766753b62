#include "bank/ui/STAMOVCA.h"

#include "bank/movement_reports.h"
#include "bank/ui/movement_windows.h"
#include "common/forms/forms.h"
#include "common/globals.h"

namespace zenfo {

namespace {

FormSpec stamovcaSpec() {
  FormSpec spec;
  spec.name = STAMOVCA::WindowName;
  spec.caption = QStringLiteral("Stampa movimenti cassa");
  spec.width = 5880;
  spec.height = 2880;
  return spec;
}

ControlTable stamovcaControls() {
  return {
      ctl::label("Label1", "Dalla data:", 240, 270, 1095, 255),
      ctl::date("text1", 1440, 240, 1335, 285).tabIndex(0),
      ctl::label("Label2", "Alla data:", 3000, 270, 975, 255),
      ctl::date("text2", 4080, 240, 1335, 285).tabIndex(1),
      ctl::check("Check1", "Anteprima di stampa", 240, 840, 2535, 255).tabIndex(2),
      ctl::check("check2", "Stampa anche riferimento", 240, 1200, 2535, 255).tabIndex(3),
      ctl::button("command1", "OK", 1200, 2040, 1455, 375).tabIndex(4),
      ctl::button("Command2", "&Annulla", 3120, 2040, 1455, 375).tabIndex(5),
  };
}

} // namespace

STAMOVCA::STAMOVCA() : Form(stamovcaSpec(), stamovcaControls()) {
  for (const char* field : {"text1", "text2"}) useUncheckedDateField(*this, field, [] { return TodayText; });
  onClick("command1", [this] { print(); });
  onClick("Command2", [this] { unload(); });
}

void STAMOVCA::print() {
  const std::optional<MovementDates> dates = checkMovementDates(*this, "text1", "text2", true);
  if (!dates) return;
  printCashBook(dates->from, dates->to, isChecked("check2"), isChecked("Check1"));
}

} // namespace zenfo
