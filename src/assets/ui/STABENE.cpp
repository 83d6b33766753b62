/*
 * Gathers the choices for printing depreciation cards: one asset, a category and class, or the
 * whole file. The three options switch the selection fields on and off, while the heading box
 * governs the numbering box, and that one governs the start number and the year box. load() puts
 * these dependent controls into a consistent first state. print() checks the start number, fills
 * one request and passes it to the function for the chosen option.
 */
#include "assets/ui/STABENE.h"

#include "assets/ui/asset_card_print.h"
#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/ui/lookups/name_fields.h"
#include "common/message.h"

#include <QLineEdit>

namespace zenfo {

namespace {

FormSpec stabeneSpec() {
  FormSpec spec;
  spec.name = STABENE::WindowName;
  spec.caption = QStringLiteral("Stampa schede beni ammortizzabili");
  spec.width = 5880;
  spec.height = 5040;
  return spec;
}

// Focus follows the tab indexes, not the order of these lines: the four text fields come first,
// then the options, then the check boxes and buttons.
ControlTable stabeneControls() {
  return {
      ctl::option("Option1", "Singolo bene", 240, 240, 1455, 255).tabIndex(4),
      ctl::text("text17", 1800, 240, 3735, 285).maxLength(30).spokenName(QStringLiteral("Nome del singolo bene")).tabIndex(0),
      ctl::option("Option2", " ", 240, 840, 375, 255).spokenName(QStringLiteral("Beni di una categoria")).tabIndex(5),
      ctl::label("Label2", "Categoria:", 720, 720, 1005, 255),
      ctl::text("text2", 1800, 720, 3735, 285).maxLength(30).tabIndex(1),
      ctl::label("Label3", "Classe:", 720, 1080, 1005, 255),
      ctl::text("text3", 1800, 1080, 3735, 285).maxLength(30).tabIndex(2),
      ctl::option("Option3", "Tutti i beni", 240, 1560, 1455, 255).tabIndex(6),
      ctl::check("Check40", "Stampa riga di note di ogni anno", 240, 2280, 3495, 255).tabIndex(11),
      ctl::check("Check3", "Intestazione azienda completa", 240, 2640, 3495, 255).tabIndex(10),
      ctl::check("Check4", "Numerazione fogli dal n.:", 240, 3000, 2415, 255).tabIndex(7),
      ctl::text("text10", 2760, 3000, 855, 285).digitsOnly().maxLength(5).tabIndex(3),
      ctl::check("Check5", "Stampa: 2000/numero", 240, 3360, 3495, 255).tabIndex(8),
      ctl::check("Check1", "Anteprima di stampa", 240, 3720, 3495, 255).tabIndex(9),
      ctl::button("command1", "OK", 1433, 4440, 1335, 375).tabIndex(12),
      ctl::button("Command2", "&Annulla", 2993, 4440, 1335, 375).tabIndex(13),
  };
}

} // namespace

STABENE::STABENE() : Form(stabeneSpec(), stabeneControls()) {
  useAssetNameField(*this, "text17");
  // The handlers test their option first, so a mode is applied only when its option is really on.
  onClick("Option1", [this] {
    if (isChecked("Option1")) singleMode();
  });
  onClick("Option2", [this] {
    if (isChecked("Option2")) categoryMode();
  });
  onClick("Option3", [this] {
    if (isChecked("Option3")) allMode();
  });
  onClick("Check3", [this] { headingClicked(); });
  onClick("Check4", [this] { numberingClicked(); });
  onClick("command1", [this] { print(); });
  onClick("Command2", [this] { unload(); });
}

// The heading box is ticked before singleMode() runs, because numberingFollowsHeading() reads it.
// numberingClicked() is called directly so that the start field gets its disabled look from the
// outset.
void STABENE::load() {
  setChecked("Check3", true);
  // Replaces the year in the designed caption with the working year.
  setText("Check5", QStringLiteral("Stampa: ") + WorkYear + QStringLiteral("/numero"));
  setText("text10", QStringLiteral("1"));
  setChecked("Check4", false);
  numberingClicked();
  setChecked("Option1", true);
  singleMode();
}

void STABENE::singleMode() {
  control("text17")->setEnabled(true);
  for (const char* name : {"text2", "text3", "Label2", "Label3"}) control(name)->setEnabled(false);
  numberingFollowsHeading();
}

void STABENE::categoryMode() {
  control("text17")->setEnabled(false);
  for (const char* name : {"text2", "text3", "Label2", "Label3"}) control(name)->setEnabled(true);
  numberingFollowsHeading();
}

// Unlike the other two modes, this one keeps a numbering tick that is already set, provided the
// complete heading is on.
void STABENE::allMode() {
  for (const char* name : {"text17", "text2", "text3", "Label2", "Label3"}) control(name)->setEnabled(false);
  control("Check4")->setEnabled(true);
  control("Check5")->setEnabled(isChecked("Check4"));
  if (!isChecked("Check3")) {
    setChecked("Check4", false);
    control("Check4")->setEnabled(false);
  }
}

void STABENE::numberingFollowsHeading() {
  // Outside "Tutti i beni" the numbering starts unticked; it may be ticked again while the
  // complete heading is, though its numbers reach the pages of "Tutti i beni" only.
  setChecked("Check4", false);
  control("Check5")->setEnabled(false);
  control("Check4")->setEnabled(isChecked("Check3"));
}

// Numbering needs the complete heading. Ticking the heading only makes the numbering box available
// again; it does not bring back a tick lost when the heading was removed.
void STABENE::headingClicked() {
  if (isChecked("Check3")) {
    control("Check4")->setEnabled(true);
    return;
  }
  setChecked("Check4", false);
  control("Check4")->setEnabled(false);
}

void STABENE::numberingClicked() {
  const bool numbered = isChecked("Check4");
  auto* start = lineEdit("text10");
  start->setEnabled(numbered);
  QPalette palette = start->palette();
  // The background is set by hand: the application's own colour while the number can be typed,
  // grey while it can't.
  palette.setColor(QPalette::Base, numbered ? QApplication::palette().color(QPalette::Base) : QColor(224, 224, 224));
  start->setPalette(palette);
  control("Check5")->setEnabled(numbered);
  // The year goes with the sheet number, so it is unticked when numbering is off.
  if (!numbered) setChecked("Check5", false);
}

void STABENE::print() {
  // An empty field is refused as well, since toInt() gives 0 for text that is no number: "" and
  // "0" both stop here, "12" starts at 12. Without numbering the field isn't checked.
  if (isChecked("Check4") && text("text10").toInt() == 0) {
    beep();
    ShowMessage(QStringLiteral("Il numero di pagina iniziale non può essere zero"), 48, QStringLiteral("Errore"));
    return;
  }
  CardPrintRequest request;
  request.preview = isChecked("Check1");
  request.card.completeHeading = isChecked("Check3");
  request.card.rowNotes = isChecked("Check40");
  // Filled by position: numbering on, year shown with the number, first number, working year.
  request.card.sheet = {isChecked("Check4"), isChecked("Check5"), text("text10").toInt(), WorkYear};
  if (isChecked("Option1"))
    PrintSingleAssetCard(text("text17"), request);
  else if (isChecked("Option2"))
    PrintAssetCardsByCategory(text("text2"), text("text3"), request);
  else
    PrintAllAssetCards(request);
}

} // namespace zenfo
