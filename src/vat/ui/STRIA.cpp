/*
 * Prints or previews one month of the purchase VAT register and carries its running number from
 * one print to the next. load() shows the stored month and proposes the next number.
 * PrintPurchaseVatRegister() reads the controls into a request, checks it, turns it into settings,
 * runs the register and hands over the pages together with the state to be stored. Both ways of
 * refreshing the state on screen go through showStoredState(), so the month and the proposed
 * number change together.
 */
#include "vat/ui/STRIA.h"

#include "common/ui/forms/forms.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/message.h"
#include "common/progress.h"
#include "vat/progressive_counters.h"
#include "vat/purchase_register.h"
#include "vat/ui/register_printout.h"
#include "vat/ui/register_window_rules.h"

namespace zenfo {

namespace {

constexpr int16_t LoadStatePosition = 835;
constexpr int16_t StoreStatePosition = 834;

FormSpec striaSpec() {
  FormSpec spec;
  spec.name = STRIA::WindowName;
  spec.caption = QStringLiteral("Stampa registro iva acquisti");
  spec.width = 8040;
  spec.height = 4560;
  return spec;
}

ControlTable striaControls() {
  ControlTable controls = monthOptionControls(240, 240);
  // Tab indexes here go on from 12, after the month options; a control added in between means
  // renumbering those that follow.
  const ControlTable rest = {
      ctl::check("Check1", "Stampa definitiva", 3480, 240, 2895, 255).tabIndex(12),
      ctl::check("Check3", "Intestazione azienda ", 3480, 540, 2895, 255).tabIndex(13),
      ctl::check("Check4", "Numerazione fogli dal n.:", 3480, 840, 2535, 255).tabIndex(14),
      ctl::text("text10", 6120, 825, 1095, 285).digitsOnly().maxLength(7).tabIndex(15),
      ctl::check("Check5", "Stampa: 2000/numero", 3480, 1140, 2895, 255).tabIndex(16),
      ctl::check("Check2", "Anteprima di stampa", 3480, 1440, 2895, 255).tabIndex(17),
      ctl::label("Label3", "Numero progressivo:", 240, 2520, 1935, 255),
      ctl::text("text2", 2280, 2505, 855, 285).digitsOnly().maxLength(5).tabIndex(18),
      ctl::label("Label4", "Salto righe iniziali:", 240, 2880, 1935, 255),
      ctl::text("text40", 2280, 2865, 495, 285).digitsOnly().maxLength(2).tabIndex(19),
      ctl::label("Label1", "Ultimo mese stampato:", 240, 3240, 1935, 255),
      ctl::label("Label2", "", 2280, 3240, 1455, 255),
      ctl::button("command1", "OK", 2280, 3840, 1455, 375).tabIndex(20),
      ctl::button("Command2", "&Annulla", 4080, 3840, 1455, 375).tabIndex(21),
  };
  controls.insert(controls.end(), rest.begin(), rest.end());
  return controls;
}

} // namespace

STRIA::STRIA() : Form(striaSpec(), striaControls()), fields_(*this) {
  // The bindings are the one link between control names and request members, and the names do not
  // follow the screen order: Check2 is the preview and Check1 the definitive print.
  fields_.options(monthOptionNames(), &PurchaseRegisterRequest::month, monthOptionValues(), 1)
      .check("Check1", &PurchaseRegisterRequest::definitive)
      .check("Check3", &PurchaseRegisterRequest::companyHeading)
      .check("Check4", &PurchaseRegisterRequest::sheetNumbering)
      .text("text10", &PurchaseRegisterRequest::firstSheet)
      .check("Check5", &PurchaseRegisterRequest::sheetWithYear)
      .check("Check2", &PurchaseRegisterRequest::preview)
      .text("text2", &PurchaseRegisterRequest::firstNumber)
      .text("text40", &PurchaseRegisterRequest::blankTopLines);
  onClick("Check3", [this] { companyHeadingRule(*this, "Check3"); });
  onClick("Check4", [this] { sheetNumberingRule(*this); });
  onClick("command1", [this] { PrintPurchaseVatRegister(); });
  onClick("Command2", [this] { unload(); });
}

void STRIA::load() {
  setChecked("Check3", true);
  openRegisterWindow(*this);
  // An unreadable state is reported and shows as none: the numbering proposes 1.
  showStoredState(readRegisterState(PurchaseRegisterCounter, LoadStatePosition).value_or(RegisterState{}));
}

void STRIA::showStoredState(const RegisterState& state) {
  setText("Label2", registerMonthName(state.month));
  // The box proposes the number after the last one used: a stored 120 shows as 121. The operator
  // can still type over it.
  setText("text2", QString::number(state.lastNumber + 1));
}

void STRIA::PrintPurchaseVatRegister() {
  const PurchaseRegisterRequest request = fields_.read();
  // The first sheet number is checked before any settings are made, so a refusal costs no journal
  // reading and leaves the typed values in place.
  const Outcome checked = checkFirstSheet(request.sheetNumbering, request.firstSheet);
  if (!checked.done()) {
    presentOutcome(*this, checked);
    return;
  }
  PurchaseRegisterSettings settings;
  settings.month = request.month;
  settings.companyHeading = request.companyHeading;
  settings.sheets = sheetNumbering(request.sheetNumbering, request.sheetWithYear, request.firstSheet, WorkYear);
  // An empty box gives 0 here, as toInt() does for any text that is not a number. Five digits at
  // most, so the value cannot overflow.
  settings.firstNumber = request.firstNumber.toInt();
  settings.blankTopLines = request.blankTopLines.toInt();

  // The result is declared outside the block because the pages are needed after it, whereas the
  // hourglass and the progress window must be gone before the preview or the printer takes over.
  PurchaseRegisterRun run;
  {
    Hourglass busy;
    Progress progress(windowTitle());
    // The run calls back twice over: the first callback tells the operator of a gap in the
    // protocol numbers, the second moves the progress on and returns the step's result to the run.
    run = runPurchaseRegister(
        settings, RegisterContext::current(),
        [](const NumberGap& gap) { ShowMessage(protocolGapMessage(gap), 64, QStringLiteral("Zenfo")); },
        [&progress] { return progress.step(); });
  }
  // A journal not read whole (reported) prints no page of part of it.
  if (run.cancelled || run.readFailed) return;
  // The new state pairs the last number reached by this run with the month just printed. It is
  // prepared here but handed to printRegister(), which gets the definitive flag and the
  // journalRead value along with it.
  const RegisterState state{run.result.lastNumber, monthText(settings.month)};
  // The screen moves on to the new state when printRegister() returns true; otherwise the old
  // month and the number in the box remain.
  if (printRegister(run.result.pages, request.preview,
                    {request.definitive, run.journalRead, PurchaseRegisterCounter, state, StoreStatePosition}))
    showStoredState(state);
}

} // namespace zenfo
