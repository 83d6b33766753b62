/*
 * Runs two windows on a fixed list of account names: an entry window that checks a movement and
 * appends it to a static vector, and a modal list that offers names for its account field.
 * Constructors only wire handlers to controls; the defaults and the list rows are set in load. The
 * account name travels between the windows through the globals LookupText and LookupResult. The
 * account is checked on leaving its field, and registering then requires it to be present with a
 * non-zero amount.
 */
#include "REGMOV.h"

#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/message.h"

#include <QComboBox>
#include <QListWidget>

namespace zenfo::test {

std::vector<Movement> REGMOV::registered;
int REGMOV::loads = 0;

namespace {

// Both the leave check and the lookup list read these names. The list shows them in this order, so
// keep them alphabetical.
const QStringList Accounts = {"Banca", "Cassa", "Rossi Mario", "Rossini Luca", "Spese varie"};

FormSpec regmovSpec() {
  FormSpec spec;
  spec.name = REGMOV::WindowName;
  spec.caption = "Registrazione movimento";
  spec.width = 6600;
  spec.height = 4200;
  spec.keypadDecimalAsComma = true;
  return spec;
}

ControlTable regmovControls() {
  return {
      ctl::label("Label1", "Data reg.:", 240, 240, 1335, 255),
      ctl::date("text1", 1680, 240, 1215, 285).tabIndex(0),
      ctl::label("Label2", "Data doc.:", 3240, 240, 1215, 255),
      ctl::date("text3", 4560, 240, 1215, 285).tabIndex(1),
      ctl::label("Label3", "N. documento:", 240, 720, 1335, 255),
      ctl::text("Text2", 1680, 720, 975, 285).maxLength(5).digitsOnly().selectsAllOnFocus().tabIndex(2),
      ctl::label("Label4", "Conto:", 240, 1200, 1335, 255),
      ctl::text("Text5", 1680, 1200, 3495, 285).maxLength(30).tabIndex(3),
      ctl::label("Label5", "Importo:", 240, 1680, 1335, 255),
      ctl::amount("Text6", 1680, 1680, 1455, 285).integerDigits(6).tabIndex(4),
      ctl::frame("Frame1", "Tipo", 3360, 1560, 2415, 975),
      ctl::option("Option1", "Entrata", 120, 240, 1095, 255).in("Frame1"),
      ctl::option("Option2", "Uscita", 120, 600, 1095, 255).in("Frame1"),
      ctl::combo("Combo1", 1680, 2160, 1455, 315).items({"Contanti", "Assegno", "Bonifico"}).tabIndex(5),
      ctl::check("Check1", "Anteprima di stampa", 240, 2760, 2415, 255).tabIndex(6),
      ctl::button("command1", "&Registra", 1320, 3480, 1455, 375).tabIndex(7),
      ctl::button("Command2", "&Annulla", 3120, 3480, 1455, 375).tabIndex(8),
  };
}

} // namespace

REGMOV::REGMOV() : Form(regmovSpec(), regmovControls()) {
  useDateFieldRules(*this, "text1", CheckDateInWorkYear, [] { return TodayText; });
  // The limit is a callable, so text1 is read when the rule runs and not fixed at construction.
  useDateFieldRules(*this, "text3", CheckDateInRange, [this] { return text("text1"); });
  onLookup("Text5", [] { showModal(new LISTAMOV); });
  onLeave("Text5", [this]() {
    const QString name = text("Text5");
    // An empty account may be left, so the operator can move on; registerMovement stops it later.
    // The match is exact and case-sensitive: "Banca" passes, "banca" is refused.
    return name.isEmpty() || Accounts.contains(name) ? LeaveResult::Accept : LeaveResult::Refuse;
  });
  onClick("command1", [this] { registerMovement(); });
  onClick("Command2", [this] { unload(); });
}

void REGMOV::load() {
  ++loads;
  setChecked("Option1", true);
  control<QComboBox>("Combo1")->setCurrentIndex(0);
}

void REGMOV::registerMovement() {
  if (text("Text5").isEmpty()) {
    beep();
    ShowMessage("Non è stato indicato il conto", 48, "Errore");
    setFocusTo("Text5");
    return;
  }
  auto* amount = control<AmountField>("Text6");
  if (amount->value().isZero()) {
    beep();
    ShowMessage("Importo non valido", 48, "Errore");
    setFocusTo("Text6");
    return;
  }
  // Movement is filled by position, so these values must follow the order of its fields.
  registered.push_back({text("text1"), text("text3"), text("Text2"), text("Text5"), amount->value(),
                        isChecked("Option1"), text("Combo1"), isChecked("Check1")});
  clearForNext();
}

void REGMOV::clearForNext() {
  // The registration date, kind, payment method and preview box keep their values for the next
  // movement.
  for (const char* field : {"text3", "Text2", "Text5", "Text6"}) setText(field, QString());
  setFocusTo("text1");
}

namespace {

FormSpec listamovSpec() {
  FormSpec spec;
  spec.name = LISTAMOV::WindowName;
  spec.caption = "Conti";
  spec.width = 3600;
  spec.height = 3000;
  spec.placement = Placement::Centred;
  return spec;
}

ControlTable listamovControls() {
  return {
      ctl::list("List1", 120, 120, 3360, 2280),
      ctl::button("command1", "OK", 1080, 2520, 1455, 375),
  };
}

} // namespace

LISTAMOV::LISTAMOV() : Form(listamovSpec(), listamovControls()) {
  onDoubleClick("List1", [this] { choose(); });
  onClick("command1", [this] { choose(); });
  onKeyDown("List1", [this](KeyEvent& key) {
    if (key.key == Qt::Key_Escape) {
      key.consumed = true;
      unload();
    }
  });
}

void LISTAMOV::load() {
  // Cleared first, so closing with Escape hands back an empty result instead of an earlier choice.
  LookupResult.clear();
  auto* list = control<QListWidget>("List1");
  // Keeps the names from the typed text onwards, not just those starting with it: "rossini" lists
  // Rossini Luca and Spese varie. A text past the last name leaves the list empty, and choose then
  // closes with no result.
  for (const QString& name : Accounts)
    if (name.compare(LookupText, Qt::CaseInsensitive) >= 0) list->addItem(name);
  list->setCurrentRow(0);
}

void LISTAMOV::choose() {
  if (auto* item = control<QListWidget>("List1")->currentItem()) LookupResult = item->text();
  unload();
}

} // namespace zenfo::test
