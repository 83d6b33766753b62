/*
 * Prints or previews one month of the sales VAT register, either the ordinary one or the separate
 * sectional one, each with its own stored state. Check15 chooses between them: a click on it
 * reloads the last month and the proposed number from the matching counter.
 * PrintSalesVatRegister() checks the request, converts it into settings, runs the register and
 * passes the pages on with the state to be stored. The counter that is stored must belong to the
 * register that was printed, so both follow from the same request.
 */
#include "vat/ui/STRIV.h"

#include "common/data_file_images.h"
#include "common/ui/forms/forms.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/message.h"
#include "common/progress.h"
#include "vat/progressive_counters.h"
#include "vat/register_state.h"
#include "vat/ui/register_printout.h"
#include "vat/ui/register_window_rules.h"


namespace zenfo {

namespace {

constexpr int16_t StrivLoadStatePosition = 805;
constexpr int16_t StrivStoreStatePosition = 804;

FormSpec strivSpec() {
  FormSpec spec;
  spec.name = STRIV::WindowName;
  spec.caption = QStringLiteral("Stampa registro iva vendite");
  spec.width = 8040;
  spec.height = 4560;
  return spec;
}

ControlTable strivControls() {
  ControlTable controls = monthOptionControls(240, 240);
  // The table is in screen order, and the tab indexes, from 12 on after the month options, follow
  // it. The control names do not: Check2 comes first and Check1 third.
  const ControlTable rest = {
      ctl::check("Check2", "Anteprima di stampa", 3480, 240, 2895, 255).tabIndex(12),
      ctl::check("Check3", "Intestazione azienda ", 3480, 540, 2895, 255).tabIndex(13),
      ctl::check("Check1", "Stampa definitiva", 3480, 840, 2895, 255).tabIndex(14),
      ctl::check("Check4", "Numerazione fogli dal n.:", 3480, 1140, 2535, 255).tabIndex(15),
      ctl::text("text10", 6120, 1125, 1095, 285).digitsOnly().maxLength(7).tabIndex(16),
      ctl::check("Check5", "Stampa: 2000/numero", 3480, 1440, 2895, 255).tabIndex(17),
      ctl::check("Check9", "Stampa numero fattura/anno", 3480, 1740, 2895, 255).tabIndex(18),
      ctl::check("Check15", "Registro sezionale separato ", 3480, 2040, 2895, 255).tabIndex(19),
      ctl::label("Label1", "Numero progressivo:", 240, 2520, 1935, 255),
      ctl::text("text2", 2280, 2505, 855, 285).digitsOnly().maxLength(5).tabIndex(20),
      ctl::label("Label3", "Salto righe iniziali:", 240, 2880, 1935, 255),
      ctl::text("text40", 2280, 2865, 495, 285).digitsOnly().maxLength(2).tabIndex(21),
      ctl::label("Label4", "Ultimo mese stampato:", 240, 3240, 1935, 255),
      ctl::label("Label2", "", 2280, 3240, 1455, 255),
      ctl::button("command1", "OK", 2280, 3840, 1455, 375).tabIndex(22),
      ctl::button("Command2", "&Annulla", 4080, 3840, 1455, 375).tabIndex(23),
  };
  controls.insert(controls.end(), rest.begin(), rest.end());
  return controls;
}

} // namespace

STRIV::STRIV() : Form(strivSpec(), strivControls()), fields_(*this) {
  fields_.options(monthOptionNames(), &SalesRegisterRequest::month, monthOptionValues(), 1)
      .check("Check2", &SalesRegisterRequest::preview)
      .check("Check3", &SalesRegisterRequest::companyHeading)
      .check("Check1", &SalesRegisterRequest::definitive)
      .check("Check4", &SalesRegisterRequest::sheetNumbering)
      .text("text10", &SalesRegisterRequest::firstSheet)
      .check("Check5", &SalesRegisterRequest::sheetWithYear)
      .check("Check9", &SalesRegisterRequest::numberWithYear)
      .check("Check15", &SalesRegisterRequest::sectional)
      .text("text2", &SalesRegisterRequest::firstNumber)
      .text("text40", &SalesRegisterRequest::blankTopLines);
  onClick("Check3", [this] { companyHeadingRule(*this, "Check3"); });
  onClick("Check4", [this] { sheetNumberingRule(*this); });
  // Changing the register makes the number on screen meaningless, as it belongs to the other
  // counter. The box is emptied first and then filled from the chosen counter, so a number typed
  // before the click is lost.
  onClick("Check15", [this] {
    setText("text2", QString());
    showRegisterState(salesRegisterCounter(isChecked("Check15")), 0);
  });
  onClick("command1", [this] { PrintSalesVatRegister(); });
  onClick("Command2", [this] { unload(); });
}

void STRIV::load() {
  setChecked("Check3", true);
  openRegisterWindow(*this);
  // The window opens on the ordinary sales counter; the sectional one comes in through a click on
  // Check15.
  showRegisterState(SalesRegisterCounter, StrivLoadStatePosition);
}

// A state that cannot be read falls back to a default RegisterState, so the label and the number
// are still refreshed and do not keep the values of the other register.
void STRIV::showRegisterState(std::string_view counter, int16_t position) {
  showStoredState(readRegisterState(counter, position).value_or(RegisterState{}));
}

void STRIV::showStoredState(const RegisterState& state) {
  setText("Label2", registerMonthName(state.month));
  // The proposal is one past the last number used: a stored 57 shows as 58.
  setText("text2", QString::number(state.lastNumber + 1));
}

void STRIV::PrintSalesVatRegister() {
  const SalesRegisterRequest request = fields_.read();
  // The whole request is checked before it is converted, so the settings below are built from
  // input that has passed.
  const Outcome checked = checkSalesRegisterRequest(request);
  if (!checked.done()) {
    presentOutcome(*this, checked);
    return;
  }
  // From here on the settings are used for the month and the register, not the controls, so the
  // run and the state stored after it cannot disagree.
  const SalesRegisterSettings settings = salesRegisterSettings(request, WorkYear);
  const RegisterContext context = RegisterContext::current();

  // Kept outside the block so that the pages survive it; the hourglass and the progress window end
  // with the block, before the preview or the printer takes over.
  SalesRegisterRun run;
  {
    Hourglass busy;
    Progress progress(windowTitle());
    // The first callback stops at a gap in the invoice numbers to tell the operator; the second
    // returns each progress step's result to the run.
    run = runSalesRegister(
        settings, context,
        [](const NumberGap& gap) { ShowMessage(numberGapMessage(gap), 64, QStringLiteral("Zenfo")); },
        [&progress] { return progress.step(); });
  }
  // The operator gave the print up, or the journal could not be read whole (reported): nothing
  // goes to the printer and nothing is stored.
  if (run.cancelled || run.readFailed) return;

  const RegisterState state{run.result.lastNumber, monthText(settings.month)};
  // The counter comes from settings.sectional, so a sectional print updates the sectional state
  // and leaves the ordinary one alone. The screen follows if printRegister() returns true: a run
  // ending at 57 then proposes 58.
  if (printRegister(run.result.pages, request.preview,
                    {request.definitive, run.journalRead, salesRegisterCounter(settings.sectional), state, StrivStoreStatePosition}))
    showStoredState(state);
}

} // namespace zenfo
