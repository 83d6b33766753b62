/*
 * Takes one amount and writes it to the prior-year credit slot of the VAT balances. The OK button
 * runs RegisterPreviousYearCredit(), which reads the field, asks for the slot to be changed and
 * closes the window if that succeeded; Command2 closes it without writing.
 */
#include "vat/ui/REGCRED.h"

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/forms.h"
#include "vat/ui/settlement_controls.h"
#include "vat/vat_balances.h"

namespace zenfo {

namespace {

constexpr int16_t CreditReadPosition = 994;
constexpr int16_t CreditWritePosition = 448;

FormSpec regcredSpec() {
  FormSpec spec;
  spec.name = REGCRED::WindowName;
  spec.caption = QStringLiteral("Registrazione credito Iva anno precedente");
  spec.width = 4665;
  spec.height = 1755;
  spec.keypadDecimalAsComma = true;
  spec.defaultButton = QStringLiteral("command1");
  return spec;
}

ControlTable regcredControls() {
  return {
      ctl::label("Label1", "Importo:", 360, 390, 975, 255),
      ctl::amount("text1", 1440, 360, 1815, 285).integerDigits(6).tabIndex(0),
      ctl::button("command1", "OK", 480, 1080, 1455, 375).tabIndex(1),
      ctl::button("Command2", "&Annulla", 2730, 1080, 1455, 375).tabIndex(2),
  };
}

} // namespace

REGCRED::REGCRED() : EscClosingForm(regcredSpec(), regcredControls(), {"text1"}) {
  // The field is for a credit, so its sign is implied by the slot and is not to be typed.
  refuseSign(*this, "text1");
  onClick("command1", [this] { RegisterPreviousYearCredit(); });
  onClick("Command2", [this] { unload(); });
}

// The amount is read afresh at each press of OK, so a retry after a failure uses whatever the
// field holds by then.
void REGCRED::RegisterPreviousYearCredit() {
  // A read or a write that failed has been reported; the amount stays for another try.
  if (changeVatBalanceSlot(PriorYearCreditSlot, binding::readAmount(*this, "text1"), CreditReadPosition, CreditWritePosition)
          .done())
    unload();
}

} // namespace zenfo
