/*
 * Registers the account typed in the shared form; a refusal or failure is shown and skips
 * clearEntry, which runs only after success.
 */
#include "bank/ui/REGCC.h"

#include "common/ui/forms/outcome_presenter.h"

namespace zenfo {

REGCC::REGCC() : BankAccountForm(WindowName, QStringLiteral("Registrazione conto corrente"), 0, {}) {
  onLeave("text1", [this] { return testDescription(true); });
}

void REGCC::save() {
  const Outcome outcome = registerBankAccount(fields_.read());
  if (!outcome.done()) {
    presentOutcome(*this, outcome);
    return;
  }
  clearEntry();
}

} // namespace zenfo
