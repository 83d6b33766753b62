/*
 * Prints the cash book for a range of dates. The OK button has both dates checked, then passes
 * them with the two check boxes to printCashBook, a free function that needs no window open.
 * Composing comes first, and printing follows only if it returned lines.
 */
#include "bank/ui/STAMOVCA.h"

#include "bank/movement_reports.h"
#include "bank/ui/movement_windows.h"
#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/ui/report/report_printer.h"

namespace zenfo {

namespace {

FormSpec stamovcaSpec() {
  FormSpec spec;
  spec.name = STAMOVCA::WindowName;
  spec.caption = QStringLiteral("Stampa movimenti cassa");
  spec.width = 5880;
  spec.height = 2880;
  return spec;
}

ControlTable stamovcaControls() {
  // The date fields text1 and text2, which the constructor and print use by name, come from this
  // shared table; the controls added below carry on the tab order from 2.
  ControlTable table = movementDateControls();
  table.push_back(ctl::check("Check1", "Anteprima di stampa", 240, 840, 2535, 255).tabIndex(2));
  table.push_back(ctl::check("check2", "Stampa anche riferimento", 240, 1200, 2535, 255).tabIndex(3));
  table.push_back(ctl::button("command1", "OK", 1200, 2040, 1455, 375).tabIndex(4));
  table.push_back(ctl::button("Command2", "&Annulla", 3120, 2040, 1455, 375).tabIndex(5));
  return table;
}

} // namespace

STAMOVCA::STAMOVCA() : Form(stamovcaSpec(), stamovcaControls()) {
  for (const char* field : {"text1", "text2"}) useUncheckedDateField(*this, field, [] { return TodayText; });
  onClick("command1", [this] { print(); });
  onClick("Command2", [this] { unload(); });
}

void STAMOVCA::print() {
  const std::optional<MovementDates> dates = checkMovementDates(*this, "text1", "text2", true);
  if (!dates) return;
  printCashBook(dates->from, dates->to, isChecked("check2"), isChecked("Check1"));
}

void printCashBook(const QString& startDate, const QString& endDate, bool withReference, bool preview) {
  const std::optional<ReportLines> lines = composeCashBook(startDate, endDate, withReference);
  if (!lines) return;
  // Starts from the stored parameters and changes only the orientation, in a local copy, so the
  // wider page holds for this print alone.
  ReportSetup setup = ReportSetup::fromParameters();
  if (withReference) setup.orientation = PageOrientation::Landscape;
  printReportLines(*lines, preview, setup);
}

} // namespace zenfo
