/*
 * Collects one movement from the bound fields and passes it to registerMovement. The two options
 * decide which amount field is open and which description is proposed, while the account key is
 * taken from the combo apart from the bindings. After success the amounts are emptied and the
 * window waits for another entry; otherwise the outcome is shown and the fields keep what was
 * typed.
 */
#include "bank/ui/REGMOVCC.h"

#include "bank/bank_accounts.h"
#include "bank/ui/account_combo.h"
#include "bank/ui/movement_fields.h"
#include "common/ui/forms/date_field.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/globals.h"

#include <QComboBox>

namespace zenfo {

namespace {

FormSpec regmovccSpec() {
  FormSpec spec;
  spec.name = REGMOVCC::WindowName;
  spec.caption = QStringLiteral("Registrazione movimenti c/c e cassa contante");
  spec.width = 6600;
  spec.height = 4440;
  spec.keypadDecimalAsComma = true;
  return spec;
}

ControlTable regmovccControls() {
  return {
      ctl::label("Label1", "Conto corrente/Cassa contante", 240, 240, 6015, 255),
      ctl::combo("combo1", 240, 480, 6135, 315).editable().tabIndex(0),
      ctl::label("Label2", "Data", 240, 960, 1455, 255),
      ctl::date("text1", 240, 1200, 1455, 315).tabIndex(1),
      ctl::option("Option1", "Versamento", 2160, 1200, 1815, 255).tabIndex(2),
      ctl::option("Option2", "Prelevamento", 4200, 1200, 1815, 255).tabIndex(3),
      ctl::label("Label3", "Descrizione causale", 240, 1680, 6015, 255),
      ctl::text("text2", 240, 1920, 6135, 315).maxLength(40).tabIndex(4),
      ctl::label("Label4", "Dare", 240, 2400, 2055, 255),
      ctl::amount("text3", 240, 2640, 2055, 315).integerDigits(9).tabIndex(5),
      ctl::label("Label5", "Avere", 2520, 2400, 2055, 255),
      ctl::amount("text4", 2520, 2640, 2055, 315).integerDigits(9).tabIndex(6),
      ctl::button("command1", "&Registra", 1320, 3480, 1455, 375).tabIndex(7),
      ctl::button("Command2", "&Annulla", 3600, 3480, 1455, 375).tabIndex(8),
  };
}

} // namespace

REGMOVCC::REGMOVCC() : Form(regmovccSpec(), regmovccControls()), fields_(*this) {
  using E = MovementRegistration;
  // The combo is bound as plain text only; registerEntry adds the key of the account.
  fields_.text("combo1", &E::accountText)
      .date("text1", &E::date)
      .text("text2", &E::description)
      .amount("text3", &E::debit)
      .amount("text4", &E::credit);
  useDateFieldRules(*this, "text1", CheckDateInRange, [] { return TodayText; });
  refuseMinusSign(*this, "text3");
  refuseMinusSign(*this, "text4");
  // The handler acts only if its option is checked after the click, so the fields follow the
  // option that is really set.
  onClick("Option1", [this] { if (isChecked("Option1")) deposit(); });
  onClick("Option2", [this] { if (isChecked("Option2")) withdrawal(); });
  onClick("command1", [this] { registerEntry(); });
  onClick("Command2", [this] { unload(); });
}

void REGMOVCC::load() {
  fillAccountCombo(control<QComboBox>("combo1"), listBankAccounts(CashAccountListed::Yes));
  setChecked("Option1", true);
  // Called directly, so that the window opens with the debit field enabled and the description
  // filled without relying on setChecked to run the click handler.
  deposit();
}

// Neither option clears the amount of the field it closes: both amounts are checked as typed.
void REGMOVCC::deposit() {
  for (const char* name : {"Label5", "text4"}) control(name)->setEnabled(false);
  for (const char* name : {"Label4", "text3"}) control(name)->setEnabled(true);
  // Replaces whatever description was typed, as withdrawal() does too: choosing an option after
  // typing loses the text.
  setText("text2", QStringLiteral("Versamento"));
}

void REGMOVCC::withdrawal() {
  for (const char* name : {"Label4", "text3"}) control(name)->setEnabled(false);
  for (const char* name : {"Label5", "text4"}) control(name)->setEnabled(true);
  setText("text2", QStringLiteral("Prelevamento"));
}

void REGMOVCC::registerEntry() {
  MovementRegistration entry = fields_.read();
  // Must follow read(), which supplies the whole entry; the key is then added to it.
  entry.accountKey = chosenAccountKey(control<QComboBox>("combo1"));
  const Outcome outcome = registerMovement(entry);
  if (!outcome.done()) {
    presentOutcome(*this, outcome);
    return;
  }
  // The account, the date, the description and the option stay for the next movement.
  binding::showAmount(*this, QStringLiteral("text3"), Currency());
  // The field closed by the option is emptied as well. Otherwise an amount left there, say 50.00
  // typed before switching option, would be read again with the next movement.
  binding::showAmount(*this, QStringLiteral("text4"), Currency());
  setFocusTo("combo1");
}

} // namespace zenfo
