/*
 * Changes an existing account through the shared BankAccountForm, adding a combo above its fields.
 * Choosing an item reads the account into loaded_ and shows it; save sends the key, loaded_ and
 * the fields as they now stand to changeBankAccount, which can so tell what was edited.
 */
#include "bank/ui/VARCC.h"

#include "bank/ui/account_combo.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/ui/forms/windows.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zenfo {

namespace {
// Height kept above the tabs for the combo, which ends at 240 + 315 = 555.
constexpr int ListRoom = 600;
} // namespace

VARCC::VARCC()
    : BankAccountForm(WindowName, QStringLiteral("Variazione dati conto corrente"), ListRoom,
                      {ctl::combo("combo1", 240, 240, 6240, 315).tabIndex(0).spokenName(QStringLiteral("Conto corrente da variare"))}, Placement::AsDesigned) {
  onClick("combo1", [this] { loadChosen(); });
  // An unchanged name must skip the duplicate test, since the lookup would find this very account.
  onLeave("text1", [this] { return testDescription(isBankAccountRenamed(text("text1"), list()->currentText())); });
}

QComboBox* VARCC::list() const { return control<QComboBox>("combo1"); }

void VARCC::load() { fillList(); }

// The window opens against the top of the work area, centred across as every child.
void VARCC::showEvent(QShowEvent* event) {
  BankAccountForm::showEvent(event);
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  // Outside an MDI area there is nothing to place against, so the position is left alone.
  if (!sub || !sub->mdiArea()) return;
  const QPoint at = placementFor(Placement::EntryRule, sub->size(), sub->mdiArea()->viewport()->size());
  sub->move(at.x(), 0);
}

void VARCC::fillList() { fillAccountCombo(list(), listBankAccounts(CashAccountListed::No)); }

void VARCC::loadChosen() {
  const QString key = chosenAccountKey(list());
  if (key.isEmpty()) return;
  if (const std::optional<BankAccountRecord> account = readBankAccount(key)) {
    loaded_ = bankAccountEntryOf(*account);
    fields_.show(loaded_);
  }
}

void VARCC::save() {
  const QString key = chosenAccountKey(list());
  if (key.isEmpty()) return;
  const Outcome outcome = changeBankAccount(key, loaded_, fields_.read());
  if (!outcome.done()) {
    presentOutcome(*this, outcome);
    // An account deleted on another workstation leaves the list.
    if (outcome.refused() && !readBankAccount(key)) fillList();
    return;
  }
  clearEntry();
  // The refill shows a changed name and leaves no item chosen, so another save does nothing until
  // an account is picked.
  fillList();
}

} // namespace zenfo
