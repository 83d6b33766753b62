/*
 * Runs the window that registers a withholding with a rate and a free-text causale. The
 * constructor binds the entry fields to members of WithholdingEntry, so that fields_.read() yields
 * the whole entry both for the computation and for the registration. Leaving the subject amount,
 * the not-subject amount or the rate recomputes the withholding and the amount paid; the register
 * button passes the entry on and, if that succeeds, clears the payment's fields for the next one.
 */
#include "withholding/ui/REGRA.h"

#include "common/ui/forms/forms.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/globals.h"
#include "withholding/withholding_amounts.h"
#include "withholding/ui/withholding_form_rules.h"

namespace zenfo {

namespace {

FormSpec regraSpec() {
  FormSpec spec;
  spec.name = REGRA::WindowName;
  spec.caption = QStringLiteral("Registrazione ritenuta d'acconto");
  spec.width = 7200;
  spec.height = 4800;
  spec.keypadDecimalAsComma = true;
  return spec;
}

constexpr int RegraAmountDigits = 8;

// Controls are found by these names in the bindings, the event handlers and clearPayment, so a
// renamed control has to be renamed there too.
ControlTable regraControls() {
  return {
      ctl::label("Label1", "Data", 240, 270, 1935, 255),
      ctl::date("text1", 2280, 240, 1215, 285).tabIndex(0),
      ctl::label("Label2", "Fornitore", 240, 750, 1935, 255),
      ctl::text("text50", 2280, 720, 4335, 285).maxLength(30).tabIndex(1),
      ctl::label("Label3", "Imp. soggetto a r.a.", 240, 1230, 1935, 255),
      ctl::amount("Text2", 2280, 1200, 1575, 285).integerDigits(RegraAmountDigits).tabIndex(2),
      ctl::label("Label4", "Non soggetto a r.a.", 240, 1650, 1935, 255),
      ctl::amount("text3", 2280, 1620, 1575, 285).integerDigits(RegraAmountDigits).tabIndex(3),
      ctl::label("Label5", "%", 4080, 1230, 375, 255),
      ctl::amount("Text4", 4560, 1200, 735, 285).integerDigits(2).tabIndex(4),
      ctl::label("Label6", "Ritenuta di acconto", 240, 2070, 1935, 255),
      ctl::amount("Text5", 2280, 2040, 1575, 285).integerDigits(RegraAmountDigits).tabIndex(5),
      ctl::label("Label7", "Causale", 240, 2490, 1935, 255),
      ctl::text("Text6", 2280, 2460, 4335, 285).tabIndex(6),
      ctl::label("Label8", "Importo corrisposto", 240, 2910, 1935, 255),
      ctl::amount("text7", 2280, 2880, 1575, 285).integerDigits(RegraAmountDigits).tabIndex(7),
      ctl::button("command1", "&Registra", 1800, 3960, 1455, 375).tabIndex(8),
      ctl::button("Command2", "&Annulla", 3960, 3960, 1455, 375).tabIndex(9),
  };
}

} // namespace

REGRA::REGRA() : Form(regraSpec(), regraControls()), fields_(*this) {
  fields_.date("text1", &WithholdingEntry::date)
      .text("text50", &WithholdingEntry::supplier)
      .amount("Text2", &WithholdingEntry::subject)
      .amount("text3", &WithholdingEntry::notSubject)
      .amount("Text4", &WithholdingEntry::rate)
      .amount("Text5", &WithholdingEntry::withholding)
      .text("Text6", &WithholdingEntry::causale)
      .amount("text7", &WithholdingEntry::amountPaid);
  usePaymentDateField(*this, "text1");
  usePayeeField(*this, "text50");
  // A withholding typed over the computed one stays: leaving it recomputes nothing.
  for (const char* name : {"Text2", "text3", "Text4"}) onLeave(name, [this] { showComputedWithholding(); });
  onRightClick("text7", [] {});  // the amount paid is the program's, not for pasting into
  onClick("command1", [this] { registerPayment(); });
  onClick("Command2", [this] { unload(); });
}

// Date and rate are set here and not in clearPayment, which is why they outlast a registration.
void REGRA::load() {
  setText("text1", TodayText);
  control<AmountField>("Text4")->setValue(Currency::fromWhole(20));
  clearPayment();
}

// Overwrites both results each time, so a withholding typed by hand is replaced if the operator
// afterwards leaves one of the three source fields.
void REGRA::showComputedWithholding() {
  const WithholdingEntry entry = fields_.read();
  const ComputedWithholding computed = ComputeWithholding(entry.subject, entry.notSubject, entry.rate);
  control<AmountField>("Text5")->setValue(computed.withholding);
  control<AmountField>("text7")->setValue(computed.amountPaid);
}

void REGRA::registerPayment() {
  // Takes the fields as they stand, without a new computation, so a withholding the operator has
  // corrected is the one passed on.
  const Outcome outcome = RegisterWithholding(fields_.read());
  // A registration that is not done returns before clearPayment, leaving the typed values in
  // place.
  if (!outcome.done()) {
    presentOutcome(*this, outcome);
    return;
  }
  clearPayment();
  setFocusTo("text50");
}

void REGRA::clearPayment() {
  setText("text50", QString());
  setText("Text6", QString());
  showAmounts(*this, {"Text2", "text3", "Text5", "text7"}, Currency());
}

} // namespace zenfo
