/*
 * Lists the payees with withholdings in the working year once, as the window opens, into a hidden
 * combo box, and composes the summary from that same combo box when OK is pressed. listed_ carries
 * the outcome of the reading from load() to the print, because an empty combo box alone cannot
 * tell a failed read from a year without withholdings.
 */
#include "withholding/ui/STARA.h"

#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/ui/report/report_printer.h"
#include "withholding/ui/withholding_form_rules.h"
#include "withholding/withholding_summary.h"

namespace zenfo {

namespace {

FormSpec staraSpec() {
  FormSpec spec;
  spec.name = STARA::WindowName;
  spec.caption = QStringLiteral("Riepilogo ritenute d'acconto");
  spec.width = 4800;
  spec.height = 1920;
  return spec;
}

ControlTable staraControls() {
  return {
      ctl::check("Check1", "Anteprima di stampa", 240, 300, 2175, 255).tabIndex(0),
      ctl::button("command1", "OK", 840, 1200, 1455, 375).tabIndex(1),
      ctl::button("Command2", "&Annulla", 2520, 1200, 1455, 375).tabIndex(2),
      ctl::combo("Combo1", 2640, 240, 1935, 315).hidden().spokenName(QStringLiteral("Percipienti")),
  };
}

} // namespace

STARA::STARA() : Form(staraSpec(), staraControls()) {
  onClick("command1", [this] { PrintWithholdingSummary(); });
  onClick("Command2", [this] { unload(); });
}

void STARA::load() {
  // A list that could not be read whole (reported) lists nobody, and prints nothing: its summary
  // would be a page of totals of no payee.
  const std::optional<std::vector<SummaryPayee>> payees = summaryPayees(SumSupplierWithholdings(WorkYear));
  listed_ = payees.has_value();
  fillPayeeList(*this, "Combo1", payees.value_or(std::vector<SummaryPayee>{}));
}

// Closes the window in every case, also when nothing was listed or no lines were composed, so a
// second print needs the window opened again.
void STARA::PrintWithholdingSummary() {
  if (listed_)
    if (const std::optional<ReportLines> lines = composeWithholdingSummary(payeesOfList(*this, "Combo1")))
      printReportLines(*lines, isChecked("Check1"));
  unload();
}

} // namespace zenfo
