/*
 * Takes the number typed in text1 and, on "Varia", hands it to FreeProtocolNumber with a callback
 * that steps a progress display. Success empties the box, and every other outcome is presented on
 * the window with the typed text left in place.
 */
#include "vat/ui/VARPROT.h"

#include "common/ui/forms/forms.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/hourglass.h"
#include "common/progress.h"
#include "vat/protocol_renumbering.h"

namespace zenfo {

namespace {

FormSpec varprotSpec() {
  FormSpec spec;
  spec.name = VARPROT::WindowName;
  spec.caption = QStringLiteral("Variazione numero di protocollo registro iva acquisti");
  spec.width = 6600;
  spec.height = 1560;
  return spec;
}

ControlTable varprotControls() {
  return {
      ctl::label("Label1", "Numero di protocollo da rendere libero:", 240, 255, 4095, 255),
      ctl::text("text1", 4440, 240, 1095, 285).digitsOnly().maxLength(6).tabIndex(0),
      ctl::button("command1", "&Varia", 1560, 840, 1455, 375).tabIndex(1),
      ctl::button("Command2", "&Annulla", 3360, 840, 1455, 375).tabIndex(2),
  };
}

} // namespace

VARPROT::VARPROT() : Form(varprotSpec(), varprotControls()) {
  onClick("command1", [this] { freeNumber(); });
  onClick("Command2", [this] { unload(); });
}

void VARPROT::freeNumber() {
  // Declared outside the block so that the hourglass and the progress display are already gone
  // when the outcome is presented.
  Outcome outcome;
  {
    Hourglass busy;
    Progress progress(windowTitle());
    outcome = FreeProtocolNumber(text("text1"), [&progress] { return progress.step(); });
  }
  if (outcome.done()) {
    // The window stays open, ready for another number.
    setText("text1", QString());
    return;
  }
  presentOutcome(*this, outcome);
}

} // namespace zenfo
