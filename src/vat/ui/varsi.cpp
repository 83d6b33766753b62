/*
 * Lets the operator replace the stored VAT balance of a month or a quarter. After a confirmation,
 * the chosen period is turned into its balance slot and the typed amount is written there through
 * changeVatBalanceSlot.
 */
#include "vat/ui/varsi.h"

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/forms.h"
#include "common/message.h"
#include "vat/ui/settlement_controls.h"
#include "vat/vat_balances.h"

namespace zenfo {

namespace {

constexpr int16_t OverrideReadPosition = 994;
constexpr int16_t OverrideWritePosition = 1000;

FormSpec varsiSpec() {
  FormSpec spec;
  spec.name = varsi::WindowName;
  spec.caption = QStringLiteral("Variazione saldo liquidazione iva");
  spec.width = 7065;
  spec.height = 4185;
  spec.placement = Placement::Centred;
  spec.keypadDecimalAsComma = true;
  return spec;
}

ControlTable varsiControls() {
  ControlTable table;
  addPeriodPanels(table, 240, 240);
  table.push_back(ctl::label("Label1", "Nuovo saldo:", 240, 2430, 1335, 255));
  table.push_back(ctl::amount("TEXT1", 1680, 2400, 1935, 285).integerDigits(8));
  table.push_back(ctl::button("command1", "OK", 1815, 3480, 1455, 375));
  table.push_back(ctl::button("Command2", "&Annulla", 3495, 3480, 1455, 375));
  return table;
}

} // namespace

// TEXT1 is spelled in capitals here, in the control table and in the read below; keep the three
// alike.
varsi::varsi() : EscClosingForm(varsiSpec(), varsiControls(), {"TEXT1"}) {
  onClick("command1", [this] { ChangeVatBalance(); });
  onClick("Command2", [this] { unload(); });
}

void varsi::load() {
  setChecked("Option1", true);
  selectCurrentPeriod(*this);
}

void varsi::ChangeVatBalance() {
  // Asked before the period and the amount are read; any answer but yes leaves the balance and the
  // window as they are.
  if (ShowMessage(QStringLiteral("Variare il saldo iva con il valore inserito?"), 292, QStringLiteral("Attenzione")) != AnswerYes)
    return;
  const VatPeriod period = chosenPeriod(*this);
  // The slot is dereferenced without a test, relying on chosenPeriod to give a month or a quarter
  // and never the annual period. The window closes only when the change is done; otherwise it
  // stays open with the amount still typed.
  if (changeVatBalanceSlot(*periodBalanceSlot(period), binding::readAmount(*this, "TEXT1"), OverrideReadPosition,
                           OverrideWritePosition)
          .done())
    unload();
}

} // namespace zenfo
