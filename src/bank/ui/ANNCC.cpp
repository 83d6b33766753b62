/*
 * Fills a combo with the accounts once, at load, and deletes the one chosen when OK is clicked.
 * Success closes the window, so the list never has to be filled again after a deletion.
 */
#include "bank/ui/ANNCC.h"

#include "bank/bank_accounts.h"
#include "bank/ui/account_combo.h"
#include "common/fixed_font.h"
#include "common/ui/forms/outcome_presenter.h"

#include <QComboBox>

namespace zenfo {

namespace {

FormSpec anncSpec() {
  FormSpec spec;
  spec.name = ANNCC::WindowName;
  spec.caption = QStringLiteral("Cancellazione conto corrente");
  spec.width = 4920;
  spec.height = 1680;
  spec.placement = Placement::Centred;
  return spec;
}

ControlTable anncControls() {
  return {
      ctl::combo("Combo1", 240, 240, 4440, 330).font(FixedFontFamily, 9.75).tabIndex(0)
          .spokenName(QStringLiteral("Conto corrente da cancellare")),
      ctl::button("command1", "OK", 720, 960, 1455, 375).tabIndex(1),
      ctl::button("Command2", "&Annulla", 2760, 960, 1455, 375).tabIndex(2),
  };
}

} // namespace

ANNCC::ANNCC() : Form(anncSpec(), anncControls()) {
  onClick("command1", [this] { deleteChosen(); });
  onClick("Command2", [this] { unload(); });
}

void ANNCC::load() { fillAccountCombo(control<QComboBox>("Combo1"), listBankAccounts(CashAccountListed::No)); }

void ANNCC::deleteChosen() {
  const QString key = chosenAccountKey(control<QComboBox>("Combo1"));
  // Without a chosen account OK does nothing: no message, and the window stays open.
  if (key.isEmpty()) return;
  const Outcome outcome = deleteBankAccount(key);
  if (!outcome.done()) {
    // A refusal or a failure is shown and the window stays open with its list, so another account
    // can be chosen.
    presentOutcome(*this, outcome);
    return;
  }
  unload();
}

} // namespace zenfo
