/*
 * Lists the movements of the account picked in the combo. load prepares the grid before any choice
 * can fill it, and fills the combo without signals, so nothing is listed until the operator
 * chooses. Each choice then reads the rows by account key and passes them to the grid.
 */
#include "bank/ui/VISMOVCC.h"

#include "bank/bank_accounts.h"
#include "bank/movement_reports.h"
#include "bank/ui/account_combo.h"
#include "bank/ui/movement_windows.h"
#include "common/fixed_font.h"
#include "common/ui/forms/forms.h"
#include "common/hourglass.h"

#include <QComboBox>
#include <QTableWidget>

namespace zenfo {

namespace {

FormSpec vismovccSpec() {
  FormSpec spec;
  spec.name = VISMOVCC::WindowName;
  spec.caption = QStringLiteral("Movimenti conto corrente/cassa contante");
  spec.width = 11280;
  spec.height = 6840;
  return spec;
}

ControlTable vismovccControls() {
  return {
      ctl::label("Label1", "Conto corrente/cassa contante", 240, 120, 6135, 255),
      ctl::combo("combo1", 240, 360, 6135, 315).editable().font(FixedFontFamily, 9.75).tabIndex(0),
      movementGrid("Grid1", false, 240, 840, 5760).tabIndex(1),
  };
}

} // namespace

VISMOVCC::VISMOVCC() : EscClosingForm(vismovccSpec(), vismovccControls(), {"combo1", "Grid1"}) {
  onClick("combo1", [this] { listChosen(); });
}

void VISMOVCC::load() {
  setUpMovementGrid(control<QTableWidget>("Grid1"));
  fillAccountCombo(control<QComboBox>("combo1"), listBankAccounts(CashAccountListed::Yes));
}

void VISMOVCC::listChosen() {
  auto* combo = control<QComboBox>("combo1");
  // An empty combo leaves the grid as it is.
  if (combo->currentText().isEmpty()) return;
  // Lives to the end of the method, so the wait cursor covers both the reading and the filling.
  const Hourglass busy;
  showMovementRows(*this, "Grid1", accountMovementRows(chosenAccountKey(combo)));
}

} // namespace zenfo
