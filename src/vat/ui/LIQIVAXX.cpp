/*
 * Lets the operator choose between a monthly and a quarterly settlement and keeps the frames and
 * the interest fields in step with that choice. The constructor adds the shared settlement
 * controls, gives the base form the names of the entry fields and hooks up both period options.
 * load() sets the starting state, and periodRule() applies the choice again after a click on
 * either option.
 */
#include "vat/ui/LIQIVAXX.h"

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/forms.h"
#include "vat/ui/settlement_controls.h"

namespace zenfo {

namespace {

FormSpec liqivaxxSpec() {
  FormSpec spec;
  spec.name = LIQIVAXX::WindowName;
  spec.caption = QStringLiteral("Liquidazione Iva");
  spec.width = 6765;
  spec.height = 7185;
  spec.keypadDecimalAsComma = true;
  spec.themed = false;
  spec.defaultButton = QStringLiteral("command1");
  return spec;
}

ControlTable liqivaxxControls() {
  ControlTable table = {
      ctl::frame("Frame1", "Iva", 360, 240, 1695, 1095),
      ctl::frame("Frame2", "Mese", 2280, 240, 2775, 2055),
      ctl::frame("Frame3", "Trimestre", 5280, 240, 1095, 1455).disabled(),
  };
  int monthLefts[2] = {120, 1440};
  addPeriodOptions(table, "Frame1", "Frame2", "Frame3", 360, monthLefts, {" 1°", " 2°", " 3°", " 4°"});
  addPeriodicSettlementControls(table);
  // The designer's tab order.
  QStringList order = {"Check1", "Check4", "Check3", "Check2", "text3", "Text4", "Text5", "Text6", "Text7", "Text8",
                       "Text1",  "Text2",  "Check5", "text600", "Check6", "text40", "Option1", "Option2"};
  order += monthOptions();
  order += quarterOptions();
  order += QStringList{"Check20", "command1", "Command2", "text900", "Check7"};
  // The place in the list becomes the tab index: Check1 gets 0 and Option1 gets 16. A control
  // whose name is not listed, or is listed in another letter case, keeps the index it had.
  for (ControlSpec& spec : table)
    if (const qsizetype at = order.indexOf(spec.name); at >= 0) spec.tabIndex(int(at));
  return table;
}

} // namespace

LIQIVAXX::LIQIVAXX()
    : EscClosingForm(liqivaxxSpec(), liqivaxxControls(),
                     {"text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text1", "Text2", "text600", "text40", "text900"}) {
  onClick("Option1", [this] { periodRule(); });
  onClick("Option2", [this] { periodRule(); });
  wirePeriodicSettlement(*this, true);
}

void LIQIVAXX::load() {
  setChecked("Check4", true);
  binding::showAmount(*this, "text600", Currency());
  greyField(*this, "text900", true);
  setChecked("Option1", true);
  // The rule reads Option2, so the starting option is set first; this call brings the frames into
  // line before any click.
  periodRule();
  selectCurrentPeriod(*this);
  setFocusTo("Check1");
}

void LIQIVAXX::periodRule() {
  const bool quarterly = isChecked("Option2");
  control("Frame3")->setEnabled(quarterly);
  control("Frame2")->setEnabled(!quarterly);
  // Under "Mensile" a tick left on the interest box adds nothing: its rate is 0.
  control("Check5")->setEnabled(quarterly);
  control("text600")->setEnabled(quarterly);
  // Going back to monthly wipes the typed rate, so a later return to quarterly starts from zero.
  if (!quarterly) binding::showAmount(*this, "text600", Currency());
}

} // namespace zenfo
