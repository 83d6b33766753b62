/*
 * Fills one list with balance lines that arrive already composed as text. The heading is a
 * separate label, so label and list must keep the same fixed font and size for their columns to
 * meet.
 */
#include "bank/ui/SITCC.h"

#include "bank/account_balances.h"
#include "common/fixed_font.h"

#include <QListWidget>

namespace zenfo {

namespace {

FormSpec sitccSpec() {
  FormSpec spec;
  spec.name = SITCC::WindowName;
  spec.caption = QStringLiteral("Situazione conti correnti e cassa contante");
  spec.width = 6240;
  spec.height = 5160;
  return spec;
}

ControlTable sitccControls() {
  return {
      ctl::label("Label1", balanceHeading(), 240, 240, 5760, 255).font(FixedFontFamily, 9.75),
      ctl::list("List1", 240, 540, 5760, 4380).font(FixedFontFamily, 9.75).tabIndex(0),
  };
}

} // namespace

SITCC::SITCC() : EscClosingForm(sitccSpec(), sitccControls()) {}

void SITCC::load() { control<QListWidget>("List1")->addItems(accountBalanceLines()); }

} // namespace zenfo
