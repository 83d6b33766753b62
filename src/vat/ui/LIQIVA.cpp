/*
 * Builds the periodic settlement window from shared control sets and keeps its interest fields
 * consistent. The constructor hands the settlement wiring to wirePeriodicSettlement and adds its
 * own click rules. These form a chain: the option buttons decide whether Check5 can be ticked, and
 * Check5 decides whether text600 takes a rate.
 */
#include "vat/ui/LIQIVA.h"

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/forms.h"
#include "vat/ui/settlement_controls.h"

namespace zenfo {

namespace {

FormSpec liqivaSpec() {
  FormSpec spec;
  spec.name = LIQIVA::WindowName;
  spec.caption = QStringLiteral("Liquidazione Iva");
  spec.width = 7065;
  spec.height = 7200;
  spec.keypadDecimalAsComma = true;
  spec.defaultButton = QStringLiteral("command1");
  return spec;
}

ControlTable liqivaControls() {
  ControlTable table;
  addPeriodPanels(table, 240, 240);
  addPeriodicSettlementControls(table);
  return table;
}

} // namespace

LIQIVA::LIQIVA()
    : EscClosingForm(liqivaSpec(), liqivaControls(),
                     {"text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text1", "Text2", "text600", "text40", "text900"}) {
  onClick("Option1", [this] { interestRule(); });
  onClick("Option2", [this] { interestRule(); });
  onClick("Check5", [this] { interestRateRule(); });
  wirePeriodicSettlement(*this, false);
}

void LIQIVA::load() {
  selectCurrentPeriod(*this);
  setChecked("Check4", true);
  binding::showAmount(*this, "text600", Currency());
  greyField(*this, "text600", true);
  setText("text900", QStringLiteral("0"));
  greyField(*this, "text900", true);
  setChecked("Option1", true);
  // Settles Check5 and text600 for Option1 here, without relying on setChecked to run the click
  // handler.
  interestRule();
}

void LIQIVA::interestRule() {
  if (isChecked("Option1")) {
    setChecked("Check5", false);
    control("Check5")->setEnabled(false);
    interestRateRule();
  } else if (isChecked("Option2")) {
    // Check5 is enabled but not ticked, so text600 stays closed until the operator ticks it.
    control("Check5")->setEnabled(true);
  }
}

void LIQIVA::interestRateRule() {
  const bool interest = isChecked("Check5");
  control("text600")->setEnabled(interest);
  greyField(*this, "text600", !interest);
  // Unticking discards the typed rate: ticking Check5 again starts from 0.
  if (!interest) binding::showAmount(*this, "text600", Currency());
}

} // namespace zenfo
