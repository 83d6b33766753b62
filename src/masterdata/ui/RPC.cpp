/*
 * Runs the entry window for new chart accounts in two modes, mastro and conto. The click of
 * Option1 or Option2 switches the mode, swapping the controls that share the lower area and
 * emptying the description. On a registration, fields_ turns the controls into an
 * AccountRegistration, the list selection supplies the mastro name, and registerAccount does the
 * writing. The window then stays open for the next entry.
 */
#include "masterdata/ui/RPC.h"

#include "common/typed_text.h"
#include "common/ui/forms/forms.h"
#include "masterdata/account_registration.h"
#include "masterdata/accounts_file.h"
#include "common/ui/forms/outcome_presenter.h"

#include <QListWidget>

namespace zenfo {

namespace {

FormSpec rpcSpec() {
  FormSpec spec;
  spec.name = RPC::WindowName;
  spec.caption = QStringLiteral("Registrazione piano dei conti");
  spec.width = 6120;
  spec.height = 4680;
  return spec;
}

ControlTable rpcControls() {
  return {
      ctl::label("Label1", "Descrizione:", 240, 300, 1215, 255),
      ctl::text("text1", 1440, 240, 4335, 285).maxLength(30).tabIndex(0),
      ctl::option("Option1", "Mastro (riepilogo conti)", 240, 780, 2775, 255).tabIndex(1),
      ctl::option("Option2", "Conto", 3240, 780, 975, 255).tabIndex(2),
      ctl::label("Label7", "Mastro (conto di riepilogo) associato", 240, 1260, 4335, 255),
      ctl::list("List1", 240, 1560, 5535, 2175).tabIndex(3),
      ctl::picture("frame2", 240, 1260, 2415, 855).bordered().hidden(),  // the window opens in conto mode
      ctl::option("Option5", "Costi", 120, 120, 975, 255).in("frame2").tabIndex(4),
      ctl::option("Option6", "Ricavi", 120, 480, 975, 255).in("frame2").tabIndex(5),
      ctl::button("command1", "&Registra", 1200, 3960, 1455, 375).tabIndex(6),
      ctl::button("Command3", "&Annulla", 3360, 3960, 1455, 375).tabIndex(7),
  };
}

} // namespace

RPC::RPC() : Form(rpcSpec(), rpcControls()), fields_(*this) {
  // Values pair with options by position: Option1 reads as mastro true and Option2 as false,
  // Option5 as revenues false and Option6 as true. Reordering one list without the other would
  // swap the meanings.
  fields_.text("text1", &AccountRegistration::description)
      .options({"Option1", "Option2"}, &AccountRegistration::mastro, {true, false}, false)
      .options({"Option5", "Option6"}, &AccountRegistration::revenues, {false, true}, false);
  onClick("Option1", [this] { mastroMode(); });
  onClick("Option2", [this] { contoMode(); });
  onClick("command1", [this] { registerEntry(); });
  onClick("Command3", [this] { unload(); });
}

void RPC::load() {
  setChecked("Option2", true);  // conto mode by its click
  auto* list = control<QListWidget>("List1");
  std::vector<QString> mastri;
  // The names are gathered apart from the list, so they can be sorted first, and dropped if the
  // walk breaks off.
  const bool whole = walkAllAccounts(AccountNameIndex, [&mastri](const QString&, const AccountRecord& record) {
    if (record.AccountType == MastroKind) mastri.push_back(record.AccountName);
    return true;
  });
  // A chart that could not be read whole (reported) lists no mastro; the others come as a reader
  // orders names, not as the name index keeps them.
  if (!whole) return;
  sortByName(mastri, [](const QString& name) { return name; });
  for (const QString& mastro : mastri) list->addItem(mastro);
}

// Costi is checked on entering the mode, so a mastro whose side is not touched is registered with
// revenues false.
void RPC::mastroMode() {
  for (const char* name : {"frame2", "Option5", "Option6"}) control(name)->setVisible(true);
  setChecked("Option5", true);
  for (const char* name : {"List1", "Label7"}) control(name)->setVisible(false);
  setText("text1", QString());
}

void RPC::contoMode() {
  for (const char* name : {"frame2", "Option5", "Option6"}) control(name)->setVisible(false);
  // Neither side may stay checked behind the hidden frame, or the next read would carry it into a
  // conto.
  clearOptions(*this, {"Option5", "Option6"});
  for (const char* name : {"List1", "Label7"}) control(name)->setVisible(true);
  setText("text1", QString());
}

// The list has no binding, so the mastro name is added by hand. A list can have a current item
// that is not selected, hence the second test; without a selection mastroName stays as fields_
// left it. An outcome that is not done leaves the typed description in place to be corrected.
void RPC::registerEntry() {
  AccountRegistration entry = fields_.read();
  auto* list = control<QListWidget>("List1");
  if (QListWidgetItem* item = list->currentItem(); item && item->isSelected()) entry.mastroName = item->text();

  AccountRecord written;
  const Outcome outcome = registerAccount(entry, written);
  if (!outcome.done()) {
    presentOutcome(*this, outcome);
    return;
  }
  // A new mastro can take conti at once.
  if (entry.mastro) list->addItem(written.AccountName);
  // Only the description is emptied: the mode, the side and the selected mastro carry over to the
  // next entry.
  setText("text1", QString());
  setFocusTo("text1");
}

} // namespace zenfo
