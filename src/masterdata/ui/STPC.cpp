/*
 * Asks for the order of the printed chart and for an optional preview. OK reads the options, has
 * composeChartOfAccounts build the lines in that order and passes them to printReportLines with
 * the state of the preview box.
 */
#include "masterdata/ui/STPC.h"

#include "common/ui/forms/forms.h"
#include "common/ui/report/report_printer.h"
#include "masterdata/chart_print.h"

namespace zenfo {

namespace {

FormSpec stpcSpec() {
  FormSpec spec;
  spec.name = STPC::WindowName;
  spec.caption = QStringLiteral("Stampa Piano dei Conti");
  spec.width = 4800;
  spec.height = 2640;
  return spec;
}

ControlTable stpcControls() {
  return {
      ctl::frame("Frame1", "Ordine", 240, 120, 4335, 1095),
      ctl::option("Option1", "Alfabetico", 240, 300, 1335, 255).in("Frame1").tabIndex(0),
      ctl::option("Option2", "Per mastro", 240, 660, 1335, 255).in("Frame1").tabIndex(1),
      ctl::check("Check3", "Anteprima di stampa", 240, 1380, 2175, 255).tabIndex(2),
      ctl::button("command1", "OK", 840, 1920, 1455, 375).tabIndex(3),
      ctl::button("Command2", "&Annulla", 2520, 1920, 1455, 375).tabIndex(4),
  };
}

} // namespace

STPC::STPC() : Form(stpcSpec(), stpcControls()) {
  // Only Option1 is tested, so whatever else is checked prints by mastro. When composing gives
  // back no lines object, nothing is printed and the window stays as it was.
  onClick("command1", [this] {
    if (const std::optional<ReportLines> lines =
            composeChartOfAccounts(isChecked("Option1") ? ChartPrintOrder::Alphabetical : ChartPrintOrder::ByMastro))
      printReportLines(*lines, isChecked("Check3"));
  });
  onClick("Command2", [this] { unload(); });
}

void STPC::load() { setChecked("Option2", true); }

} // namespace zenfo
