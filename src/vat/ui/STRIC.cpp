/*
 * Prints or previews one month of the receipts VAT register. PrintReceiptsVatRegister() reads the
 * bound controls into a request, checks the first sheet number, converts the request into
 * settings, runs the register and sends its pages on. No running number or last month is kept, so
 * load() has no state to show and a print leaves nothing to update.
 */
#include "vat/ui/STRIC.h"

#include "common/ui/forms/forms.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/progress.h"
#include "vat/receipts_register.h"
#include "vat/ui/register_printout.h"
#include "vat/ui/register_window_rules.h"

namespace zenfo {

namespace {

FormSpec stricSpec() {
  FormSpec spec;
  spec.name = STRIC::WindowName;
  spec.caption = QStringLiteral("Stampa registro iva corrispettivi");
  spec.width = 7440;
  spec.height = 3600;
  return spec;
}

ControlTable stricControls() {
  ControlTable controls = monthOptionControls(240, 240);
  // Tab indexes go on from 12, after the month options, and follow the order of the controls on
  // screen.
  const ControlTable rest = {
      ctl::check("Check1", "Intestazione azienda ", 3480, 240, 2895, 255).tabIndex(12),
      ctl::check("Check4", "Numerazione fogli dal n.:", 3480, 540, 2535, 255).tabIndex(13),
      ctl::text("text10", 6120, 525, 1095, 285).digitsOnly().maxLength(7).tabIndex(14),
      ctl::check("Check5", "Stampa: 2000/numero", 3480, 840, 2895, 255).tabIndex(15),
      ctl::check("Check2", "Anteprima di stampa", 3480, 1140, 2895, 255).tabIndex(16),
      ctl::label("Label4", "Salto righe iniziali:", 3480, 1500, 1935, 255),
      ctl::text("text40", 5520, 1485, 495, 285).digitsOnly().maxLength(2).tabIndex(17),
      ctl::button("command1", "OK", 1920, 2880, 1455, 375).tabIndex(18),
      ctl::button("Command2", "&Annulla", 3720, 2880, 1455, 375).tabIndex(19),
  };
  controls.insert(controls.end(), rest.begin(), rest.end());
  return controls;
}

} // namespace

STRIC::STRIC() : Form(stricSpec(), stricControls()), fields_(*this) {
  // Check1 is the company heading in this window, so its name must be passed to
  // companyHeadingRule() below; the shared rule cannot assume a fixed control.
  fields_.options(monthOptionNames(), &ReceiptsRegisterRequest::month, monthOptionValues(), 1)
      .check("Check1", &ReceiptsRegisterRequest::companyHeading)
      .check("Check4", &ReceiptsRegisterRequest::sheetNumbering)
      .text("text10", &ReceiptsRegisterRequest::firstSheet)
      .check("Check5", &ReceiptsRegisterRequest::sheetWithYear)
      .check("Check2", &ReceiptsRegisterRequest::preview)
      .text("text40", &ReceiptsRegisterRequest::blankTopLines);
  onClick("Check1", [this] { companyHeadingRule(*this, "Check1"); });
  onClick("Check4", [this] { sheetNumberingRule(*this); });
  onClick("command1", [this] { PrintReceiptsVatRegister(); });
  onClick("Command2", [this] { unload(); });
}

void STRIC::load() {
  // The company heading starts ticked, in line with the default of
  // ReceiptsRegisterRequest::companyHeading.
  setChecked("Check1", true);
  openRegisterWindow(*this);
}

void STRIC::PrintReceiptsVatRegister() {
  const ReceiptsRegisterRequest request = fields_.read();
  // A refused sheet number ends the print here, before the journal is read, and the window keeps
  // what was typed.
  const Outcome checked = checkFirstSheet(request.sheetNumbering, request.firstSheet);
  if (!checked.done()) {
    presentOutcome(*this, checked);
    return;
  }
  ReceiptsRegisterSettings settings;
  settings.month = request.month;
  settings.companyHeading = request.companyHeading;
  settings.sheets = sheetNumbering(request.sheetNumbering, request.sheetWithYear, request.firstSheet, WorkYear);
  // An empty box means no blank lines, since toInt() returns 0 for it; two digits limit the value
  // to 99.
  settings.blankTopLines = request.blankTopLines.toInt();

  // The run has to outlive the block, while the hourglass and the progress window close at its
  // end, before the preview or the printer starts.
  ReceiptsRegisterRun run;
  {
    Hourglass busy;
    Progress progress(windowTitle());
    // The callback moves the progress on and returns the step's result to the run; a run that was
    // given up comes back with cancelled set.
    run = runReceiptsRegister(settings, RegisterContext::current(), [&progress] { return progress.step(); });
  }
  // A journal not read whole (reported) prints no page of part of it.
  if (run.cancelled || run.readFailed) return;
  // The preview choice is the one thing passed on with the pages; there is no definitive print
  // here.
  printRegisterPages(run.result.pages, request.preview);
}

} // namespace zenfo
