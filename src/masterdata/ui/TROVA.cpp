/*
 * Finds customers or suppliers by a name pattern and leads from a result to its card. There is no
 * search button: leaving the pattern field runs the search and fills the list, and entering it
 * again empties the list. The kind arrives in PartySearchKind, read as the window loads, and the
 * chosen name leaves in SelectedPartyName, which the card takes over as it opens.
 */
#include "masterdata/ui/TROVA.h"

#include "common/fixed_font.h"
#include "common/ui/forms/forms.h"
#include "common/hourglass.h"
#include "common/globals.h"
#include "masterdata/ui/VISCLI.h"
#include "masterdata/party_search.h"
#include "masterdata/ui/visforn.h"

#include <QApplication>
#include <QListWidget>

namespace zenfo {

namespace {

FormSpec trovaSpec() {
  FormSpec spec;
  spec.name = TROVA::WindowName;
  spec.caption = QStringLiteral("Ricerca cliente/fornitore");
  spec.width = 10680;
  spec.height = 5520;
  spec.keypadDecimalAsComma = true;
  return spec;
}

ControlTable trovaControls() {
  return {
      ctl::label("Label1", "Trova", 240, 270, 735, 255),
      ctl::text("text1", 1080, 240, 4335, 315).font(FixedFontFamily, 9.75).tabIndex(0),
      ctl::option("Option1", "Cliente", 5640, 270, 1215, 255).tabIndex(1),
      ctl::option("Option2", "Fornitore", 6960, 270, 1335, 255).tabIndex(2),
      ctl::label("Label3", "(Inserire anche caratteri jolly p.e. *rossi*. Doppio clic per visualizzare scheda)", 240,
                 660, 10215, 255),
      ctl::label("Label2",
                 "Ragione sociale                Indirizzo                      Città                     P.Iva       C.F.",
                 240, 1020, 10365, 255)  // a little wider than the list: "C.F." needs it
          .font(FixedFontFamily, 8),
      ctl::list("List1", 240, 1320, 10215, 3975).font(FixedFontFamily, 8).tabIndex(3),
  };
}

// The name of a result line travels with it, so a name wider than its column is handed over
// whole.
constexpr int NameRole = Qt::UserRole;

} // namespace

TROVA::TROVA() : Form(trovaSpec(), trovaControls()) {
  // Escape has to be wired on each control that takes the focus, since the key goes to the focused
  // one.
  for (const char* name : {"text1", "Option1", "Option2", "List1"})
    onKeyDown(name, [this](KeyEvent& key) {
      if (key.key != Qt::Key_Escape) return;
      key.consumed = true;
      unload();
    });
  onGotFocus("text1", [this] { control<QListWidget>("List1")->clear(); });
  // A change of kind empties the list because its lines belong to the other kind. It does not
  // search again: that happens the next time the pattern field is left.
  onClick("Option1", [this] { control<QListWidget>("List1")->clear(); });
  onClick("Option2", [this] { control<QListWidget>("List1")->clear(); });
  onLeave("text1", [this] { search(); });
  onDoubleClick("List1", [this] { openCard(); });
}

// Only the value 2 opens on suppliers; anything else, 0 included, opens on customers.
void TROVA::load() { setChecked(PartySearchKind == 2 ? "Option2" : "Option1", true); }

// Lines are added without clearing first, which relies on the list having been emptied when the
// pattern field got the focus. The hourglass lasts until the method returns.
void TROVA::search() {
  const QString pattern = text("text1");
  if (pattern.isEmpty()) return;
  Hourglass hourglass;
  auto* list = control<QListWidget>("List1");
  for (const FoundParty& party :
       searchParties(pattern, isChecked("Option2") ? PartyKind::Supplier : PartyKind::Customer)) {
    // Giving the list as parent both adds the item and makes the list its owner, so clear()
    // deletes it.
    auto* item = new QListWidgetItem(party.line, list);
    item->setData(NameRole, party.name);
  }
}

void TROVA::openCard() {
  QListWidgetItem* item = control<QListWidget>("List1")->currentItem();
  if (!item || !item->isSelected()) return;
  // The name must be in the global before the card opens, because the card's load() reads it and
  // clears it.
  SelectedPartyName = item->data(NameRole).toString();
  if (SelectedPartyName.isEmpty()) return;
  const bool customers = isChecked("Option1");
  const QString card = customers ? QStringLiteral("VISCLI") : QStringLiteral("visforn");
  // The card takes the hand-over only as it opens: an open card is closed first.
  if (Form* open = findOpenWindow(card)) {
    open->unload();
    QApplication::processEvents();
  }
  if (customers)
    openWindow(card, [] { return new VISCLI; }, OpenMode::Child);
  else
    openWindow(card, [] { return new visforn; }, OpenMode::Child);
}

} // namespace zenfo
