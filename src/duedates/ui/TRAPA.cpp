/*
 * Has the user confirm the copying of open due dates from one year into the next. load sets the
 * global ExchangeCode to the previous year and names both years in the window; OK runs the copy
 * and passes its outcome to presentOutcome.
 */
#include "duedates/ui/TRAPA.h"

#include "common/ui/forms/forms.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "duedates/due_date_carry_over.h"

namespace zenfo {

namespace {

FormSpec trapaSpec() {
  FormSpec spec;
  spec.name = TRAPA::WindowName;
  spec.caption = QStringLiteral("Trasferimento scadenzari");
  spec.width = 6000;
  spec.height = 2700;
  spec.placement = Placement::Centred;
  spec.keypadDecimalAsComma = true;
  return spec;
}

// Label3 stays empty until load knows the two years.
ControlTable trapaControls() {
  return {
      ctl::label("Label1", "ATTENZIONE", 240, 240, 5520, 255).alignment(TextAlignment::Centre),
      ctl::label("Label2", "L'operazione può essere effettuata una sola volta", 240, 600, 5520, 255)
          .alignment(TextAlignment::Centre),
      ctl::label("Label3", "", 240, 960, 5520, 255).alignment(TextAlignment::Centre),
      ctl::button("command1", "OK", 1200, 1800, 1455, 375).tabIndex(0),
      ctl::button("Command2", "&Annulla", 3360, 1800, 1455, 375).tabIndex(1),
  };
}

} // namespace

TRAPA::TRAPA() : Form(trapaSpec(), trapaControls()) {
  onClick("command1", [this] { CarryOverOpenDueDates(); });
  onClick("Command2", [this] { unload(); });
}

void TRAPA::load() {
  // Set before the label is built, which shows the year from this same global.
  ExchangeCode = previousWorkYear();
  setText("Label3", QStringLiteral("Trasferimento scadenzari dall'anno ") + ExchangeCode +
                        QStringLiteral(" all'anno ") + WorkYear);
}

void TRAPA::CarryOverOpenDueDates() {
  Outcome outcome;
  {
    // The inner block ends the hourglass before the outcome is presented, so a message does not
    // wait for an answer under a busy cursor.
    const Hourglass hourglass;
    outcome = copyOpenDueDatesForward();
  }
  presentOutcome(*this, outcome); // every outcome closes the window
}

} // namespace zenfo
