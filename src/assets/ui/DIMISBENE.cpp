/*
 * Builds the window that marks an asset as disposed of. The description, date and note are read
 * when the register button is clicked and passed to DisposeAsset with a confirmation callback.
 * After the outcome is presented, a done disposal empties the three fields, and otherwise they
 * stay as typed.
 */
#include "assets/ui/DIMISBENE.h"

#include "assets/asset_disposal.h"
#include "common/fixed_font.h"
#include "common/ui/forms/date_field.h"
#include "common/ui/forms/forms.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/globals.h"
#include "common/ui/lookups/name_fields.h"
#include "common/message.h"

namespace zenfo {

namespace {

FormSpec dimisbeneSpec() {
  FormSpec spec;
  spec.name = DIMISBENE::WindowName;
  spec.caption = QStringLiteral("Dismissione bene ammortizzabile");
  spec.width = 8220;
  spec.height = 3000;
  return spec;
}

// The handlers and dispose() find the controls by these names, spelled the same way, mixed case
// included.
ControlTable dimisbeneControls() {
  return {
      ctl::label("Label1", "Bene ammortizzabile", 240, 120, 3735, 225),
      ctl::text("text17", 240, 360, 3735, 285).maxLength(30).font(FixedFontFamily, 9.75).tabIndex(0),
      ctl::label("Label2", "Data", 4200, 120, 1335, 225),
      ctl::date("text4", 4200, 360, 1335, 285).font(FixedFontFamily, 9.75).tabIndex(1),
      ctl::label("Label3", "Note", 240, 780, 7695, 225),
      ctl::text("text10", 240, 1020, 7695, 285).maxLength(64).font(FixedFontFamily, 9.75).tabIndex(2),
      ctl::button("command1", "&Registra", 2400, 2280, 1455, 375).tabIndex(3),
      ctl::button("Command2", "&Annulla", 4200, 2280, 1455, 375).tabIndex(4),
  };
}

} // namespace

DIMISBENE::DIMISBENE() : Form(dimisbeneSpec(), dimisbeneControls()) {
  useAssetNameField(*this, "text17");
  // The lambda reads TodayText when the rules ask for it, not once while the window is being
  // built.
  useDateFieldRules(*this, "text4", CheckDateInRange, [] { return TodayText; });
  onClick("command1", [this] { dispose(); });
  onClick("Command2", [this] { unload(); });
}

void DIMISBENE::dispose() {
  // The braces fill the request by position: description, date, note.
  const Outcome outcome = DisposeAsset({text("text17"), text("text4"), text("text10")}, [] {
    return ShowMessage(QStringLiteral("Il bene ammortizzabile sarà dismesso definitivamente e non potrà essere "
                                      "annullata l'operazione. Confermare?"),
                       292, QString()) == 6;
  });
  presentOutcome(*this, outcome);
  if (!outcome.done()) return;
  // The date and note go too, so they cannot slip into the disposal of the next asset.
  for (const char* name : {"text17", "text4", "text10"}) setText(name, QString());
  setFocusTo("text17");
}

} // namespace zenfo
