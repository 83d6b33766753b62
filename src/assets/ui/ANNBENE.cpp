/*
 * Builds a small window that deletes one asset, named by its description. The constructor wires
 * the field and the two buttons; remove() then hands the typed text and a confirmation callback to
 * DeleteAsset. The outcome that comes back decides whether the field is emptied for the next
 * deletion.
 */
#include "assets/ui/ANNBENE.h"

#include "assets/asset_disposal.h"
#include "common/fixed_font.h"
#include "common/ui/forms/forms.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/ui/lookups/name_fields.h"
#include "common/message.h"

namespace zenfo {

namespace {

FormSpec annbeneSpec() {
  FormSpec spec;
  spec.name = ANNBENE::WindowName;
  spec.caption = QStringLiteral("Annullamento bene ammortizzabile");
  spec.width = 4170;
  spec.height = 1515;
  spec.placement = Placement::Centred;
  return spec;
}

ControlTable annbeneControls() {
  return {
      ctl::label("Label11", "Bene ammortizzabile", 120, 120, 3735, 225),
      ctl::text("text17", 120, 360, 3735, 285).maxLength(30).font(FixedFontFamily, 9.75).tabIndex(0),
      ctl::button("command1", "&Elimina", 480, 900, 1455, 375).tabIndex(1),
      ctl::button("command2", "&Annulla", 2160, 900, 1455, 375).tabIndex(2),
  };
}

} // namespace

ANNBENE::ANNBENE() : Form(annbeneSpec(), annbeneControls()) {
  useAssetNameField(*this, "text17");
  onClick("command1", [this] { remove(); });
  onClick("command2", [this] { unload(); });
}

// The question goes in as a callback, so DeleteAsset decides whether and when it is asked; only
// the answer 6 makes it return true.
void ANNBENE::remove() {
  const Outcome outcome = DeleteAsset(text("text17"), [] {
    return ShowMessage(QStringLiteral("Il bene ammortizzabile sarà cancellato definitivamente e non potrà essere "
                                      "recuperato. Confermare l'operazione?"),
                       292, QString()) == 6;
  });
  presentOutcome(*this, outcome);
  // Without a done outcome the description stays as typed, ready for another try.
  if (!outcome.done()) return;
  setText("text17", QString());
  setFocusTo("text17");
}

} // namespace zenfo
