/*
 * Collects the choices for a printed asset list and passes them on. No list is read or laid out
 * here: the OK button reads the two filter fields and three check boxes as they stand and calls
 * PrintAssetList.
 */
#include "assets/ui/ELENBENE.h"

#include "assets/ui/asset_list_print.h"
#include "common/ui/forms/forms.h"

namespace zenfo {

namespace {

FormSpec elenbeneSpec() {
  FormSpec spec;
  spec.name = ELENBENE::WindowName;
  spec.caption = QStringLiteral("Stampa elenco beni ammortizzabili");
  spec.width = 4575;
  spec.height = 3300;
  return spec;
}

ControlTable elenbeneControls() {
  return {
      ctl::label("Label2", "Categoria", 240, 120, 3735, 225),
      ctl::text("text2", 240, 360, 3735, 285).maxLength(30).tabIndex(0),
      ctl::label("Label3", "Classe", 240, 720, 3735, 225),
      ctl::text("text3", 240, 960, 3735, 285).maxLength(30).tabIndex(1),
      ctl::check("Check2", "Anche beni dimessi", 240, 1440, 3735, 255).tabIndex(2),
      ctl::check("Check4", "Stampa note", 240, 1800, 3735, 255).tabIndex(3),
      ctl::check("Check1", "Anteprima di stampa", 240, 2160, 3735, 255).tabIndex(4),
      ctl::button("command1", "OK", 720, 2700, 1335, 375).tabIndex(5),
      ctl::button("Command2", "&Annulla", 2280, 2700, 1335, 375).tabIndex(6),
  };
}

} // namespace

ELENBENE::ELENBENE() : Form(elenbeneSpec(), elenbeneControls()) {
  // The values go in by position: category, class, disposed assets too, notes, preview. A new
  // option must keep this order in step with the request. The window stays open, so another list
  // can follow with changed filters.
  onClick("command1", [this] {
    PrintAssetList({text("text2"), text("text3"), isChecked("Check2"), isChecked("Check4"), isChecked("Check1")});
  });
  onClick("Command2", [this] { unload(); });
}

} // namespace zenfo
