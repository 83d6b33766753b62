/*
 * Collects one transfer from the bound fields and passes it to registerTransfer. Both combos are
 * filled from the same account list at load, and each gives its text through the bindings and its
 * key through chosenAccountKey. When the transfer is refused or fails the outcome is shown and the
 * entry stays as typed; after success only the description and the amount are emptied.
 */
#include "bank/ui/REGMVCC2.h"

#include "bank/bank_accounts.h"
#include "bank/ui/account_combo.h"
#include "bank/ui/movement_fields.h"
#include "common/dates.h"
#include "common/ui/forms/date_field.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/globals.h"

#include <QComboBox>

namespace zenfo {

namespace {

FormSpec regmvcc2Spec() {
  FormSpec spec;
  spec.name = REGMVCC2::WindowName;
  spec.caption = QStringLiteral("Registrazione giroconto  c/c e cassa contante");
  spec.width = 6600;
  spec.height = 4440;
  spec.keypadDecimalAsComma = true;
  return spec;
}

ControlTable regmvcc2Controls() {
  return {
      ctl::label("Label1", "Data", 240, 240, 1455, 255),
      ctl::date("text1", 240, 480, 1455, 315).tabIndex(0),
      ctl::label("Label2", "Dare", 240, 960, 6015, 255),
      ctl::combo("combo1", 240, 1200, 6135, 315).editable().tabIndex(1),
      ctl::label("Label3", "Avere", 240, 1680, 6015, 255),
      ctl::combo("combo2", 240, 1920, 6135, 315).editable().tabIndex(2),
      ctl::label("Label4", "Descrizione causale", 240, 2400, 6015, 255),
      ctl::text("text2", 240, 2640, 6135, 315).maxLength(40).tabIndex(3),
      ctl::label("Label5", "Importo", 240, 3120, 2055, 255),
      ctl::amount("text3", 240, 3360, 2055, 315).integerDigits(9).tabIndex(4),
      ctl::button("command1", "&Registra", 2520, 3360, 1455, 375).tabIndex(5),
      ctl::button("Command2", "&Annulla", 4440, 3360, 1455, 375).tabIndex(6),
  };
}

} // namespace

REGMVCC2::REGMVCC2() : Form(regmvcc2Spec(), regmvcc2Controls()), fields_(*this) {
  using E = TransferRegistration;
  // Each combo is bound as plain text only; registerEntry adds the two account keys.
  fields_.date("text1", &E::date)
      .text("combo1", &E::debitText)
      .text("combo2", &E::creditText)
      .text("text2", &E::description)
      .amount("text3", &E::amount);
  // Preset once, at load: entering the date again keeps what it holds.
  onLeave("text1", [this] { return ValidateDateField(lineEdit("text1"), TodayText, CheckDateInRange); });
  refuseMinusSign(*this, "text3");
  onClick("command1", [this] { registerEntry(); });
  onClick("Command2", [this] { unload(); });
}

void REGMVCC2::load() {
  // Read once for both combos, so they offer the same accounts from a single reading.
  const std::vector<BankAccountItem> accounts = listBankAccounts(CashAccountListed::Yes);
  fillAccountCombo(control<QComboBox>("combo1"), accounts);
  fillAccountCombo(control<QComboBox>("combo2"), accounts);
  // The date is set here and not on entering the field, so a date kept from one transfer to the
  // next is not overwritten.
  setText("text1", yearDateMask());
}

void REGMVCC2::registerEntry() {
  TransferRegistration entry = fields_.read();
  // Both keys are set after read(), which supplies the whole entry. To move 500.00 from account A
  // to account B, B is chosen in combo1 and becomes debitKey, A in combo2 and becomes creditKey.
  entry.debitKey = chosenAccountKey(control<QComboBox>("combo1"));
  entry.creditKey = chosenAccountKey(control<QComboBox>("combo2"));
  const Outcome outcome = registerTransfer(entry);
  if (!outcome.done()) {
    presentOutcome(*this, outcome);
    return;
  }
  // The date and both accounts stay for the next transfer.
  setText("text2", QString());
  // Back to zero, so that a second click does not read the same amount again.
  binding::showAmount(*this, QStringLiteral("text3"), Currency());
  setFocusTo("text1");
}

} // namespace zenfo
