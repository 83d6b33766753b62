/*
 * Asks for a rental kind in a small modal window: pick() runs it, and its answer passes through
 * choice_, which only "&Inserisci" fills before closing.
 */
#include "spesometro/ui/ELENCO2X.h"

#include "common/fixed_font.h"
#include "common/globals.h"
#include "common/report/report_settings.h"
#include "common/ui/forms/forms.h"
#include "spesometro/cell_makers.h"

#include <QComboBox>

namespace zenfo {

namespace {

FormSpec rentalSpec() {
  FormSpec spec;
  spec.name = ELENCO2X::WindowName;
  spec.caption = QStringLiteral("Selezione tipo noleggio");
  spec.width = 4575;
  spec.height = 1350;
  spec.placement = Placement::Centred;
  spec.themed = ThemeIndex > 0;
  return spec;
}

ControlTable rentalControls() {
  return {
      ctl::label("Label1", QStringLiteral("Noleggio:"), 120, 225, 975, 255),
      ctl::combo("Combo1", 1200, 180, 3135, 315).items(rentalEntries()).font(FixedFontFamily, 9.75)
          .tabIndex(0),
      ctl::button("command1", QStringLiteral("&Inserisci"), 1200, 720, 1455, 375).tabIndex(1),
      ctl::button("command2", QStringLiteral("&Annulla"), 2760, 720, 1455, 375).tabIndex(2),
  };
}

} // namespace

ELENCO2X::ELENCO2X(ModalChoice<QString> choice) : Form(rentalSpec(), rentalControls()), choice_(std::move(choice)) {
  onClick("command1", [this] {
    // The text has to be read and handed over before unload() closes the window.
    choice_.choose(text("Combo1"));
    unload();
  });
  onClick("command2", [this] { unload(); });
}

// An empty optional means nothing was chosen, which differs from a chosen empty string; callers
// must test the optional and not the text.
std::optional<QString> ELENCO2X::pick() { return runPicker<ELENCO2X, QString>(); }

// Starts on the first entry, so "&Inserisci" has a selected one even if the list is never opened.
void ELENCO2X::load() { control<QComboBox>("Combo1")->setCurrentIndex(0); }

} // namespace zenfo
