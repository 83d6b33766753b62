/*
 * Runs the window that registers a withholding for the Certificazione Unica, with the causale
 * chosen from a list. The constructor binds the fields to CuWithholdingEntry, load sets the
 * opening values, and registerPayment passes on the entry read from the fields and clears the
 * payment once that is done. Only the taxable amount is proposed from other fields; the
 * withholding is not computed here and is registered as the operator enters it.
 */
#include "withholding/ui/REGRAK.h"

#include "common/ui/forms/forms.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/globals.h"
#include "withholding/cu_causale.h"
#include "withholding/withholding_amounts.h"
#include "withholding/ui/withholding_form_rules.h"

#include <QComboBox>

namespace zenfo {

namespace {

FormSpec regrakSpec() {
  FormSpec spec;
  spec.name = REGRAK::WindowName;
  spec.caption = QStringLiteral("Registrazione ritenuta d'acconto");
  spec.width = 8520;
  spec.height = 4920;
  spec.keypadDecimalAsComma = true;
  return spec;
}

constexpr int AmountDigits = 11;

// The causale box is filled from the shared table, in its order, and Combo806 begins with an empty
// item; load and clearPayment select by index, so both orders matter.
ControlTable regrakControls() {
  return {
      ctl::label("Label1", "Data", 240, 270, 1335, 255),
      ctl::date("text1", 1680, 240, 1215, 285).tabIndex(0),
      ctl::label("Label2", "Fornitore", 240, 750, 1335, 255),
      ctl::text("text50", 1680, 720, 4335, 285).maxLength(30).tabIndex(1),
      ctl::label("Label3", "Causale", 240, 1230, 1335, 255),
      ctl::combo("Combo801", 1680, 1200, 6600, 315).items(cuCausaleEntries()).tabIndex(2),
      ctl::label("Label4", "Ammontare lordo corrisposto", 240, 1710, 3855, 255),
      ctl::amount("Text804", 4200, 1680, 1935, 285).integerDigits(AmountDigits).tabIndex(3),
      ctl::label("Label5", "Somme non soggette per regime convenz.", 240, 2130, 3855, 255),
      ctl::amount("Text805", 4200, 2100, 1935, 285).integerDigits(AmountDigits).tabIndex(4),
      ctl::label("Label6", "Altre somme non soggette", 240, 2550, 3855, 255),
      ctl::amount("Text807", 4200, 2520, 1935, 285).integerDigits(AmountDigits).tabIndex(5),
      ctl::label("Label7", "Codice", 6360, 2550, 735, 255),
      ctl::combo("Combo806", 7200, 2520, 855, 315).items({"", "1", "2", "3"}).tabIndex(6),
      ctl::label("Label8", "Imponibile", 240, 2970, 3855, 255),
      ctl::amount("Text808", 4200, 2940, 1935, 285).integerDigits(AmountDigits).tabIndex(7),
      ctl::label("Label9", "Ritenute a titolo di acconto", 240, 3390, 3855, 255),
      ctl::amount("Text809", 4200, 3360, 1935, 285).integerDigits(AmountDigits).tabIndex(8),
      ctl::button("command1", "&Registra", 2280, 4200, 1455, 375).tabIndex(9),
      ctl::button("Command2", "&Annulla", 4680, 4200, 1455, 375).tabIndex(10),
  };
}

} // namespace

REGRAK::REGRAK() : Form(regrakSpec(), regrakControls()), fields_(*this) {
  fields_.date("text1", &CuWithholdingEntry::date)
      .text("text50", &CuWithholdingEntry::supplier)
      .comboItem("Combo801", &CuWithholdingEntry::causale)
      .amount("Text804", &CuWithholdingEntry::gross)
      .amount("Text805", &CuWithholdingEntry::notSubjectConventional)
      .amount("Text807", &CuWithholdingEntry::otherNotSubject)
      .comboItem("Combo806", &CuWithholdingEntry::otherNotSubjectCode)
      .amount("Text808", &CuWithholdingEntry::taxable)
      .amount("Text809", &CuWithholdingEntry::withholding);
  usePaymentDateField(*this, "text1");
  usePayeeField(*this, "text50");
  // Text808 is not among these, so a taxable amount typed over the proposal stays until one of the
  // three is left again.
  for (const char* name : {"Text804", "Text805", "Text807"}) onLeave(name, [this] { proposeTaxable(); });
  onClick("command1", [this] { registerPayment(); });
  onClick("Command2", [this] { unload(); });
}

void REGRAK::load() {
  setText("text1", TodayText);
  // Index 0 is code "A". Set here and not in clearPayment, the causale stays selected from one
  // registration to the next, like the date.
  control<QComboBox>("Combo801")->setCurrentIndex(0);
  clearPayment();
}

// Reads the whole entry but uses three amounts of it; the taxable amount already shown is replaced
// without asking.
void REGRAK::proposeTaxable() {
  const CuWithholdingEntry entry = fields_.read();
  control<AmountField>("Text808")->setValue(
      ComputeCuTaxable(entry.gross, entry.notSubjectConventional, entry.otherNotSubject));
}

void REGRAK::registerPayment() {
  const Outcome outcome = RegisterCuWithholding(fields_.read());
  // The early return skips both the clearing and the move to the payee field, so what was typed
  // can be corrected.
  if (!outcome.done()) {
    presentOutcome(*this, outcome);
    return;
  }
  clearPayment();
  setFocusTo("text50");
}

void REGRAK::clearPayment() {
  setText("text50", QString());
  showAmounts(*this, {"Text804", "Text805", "Text807", "Text808", "Text809"}, Currency());
  // Index 0 is the empty item, so the code chosen for one payment does not pass to the next.
  control<QComboBox>("Combo806")->setCurrentIndex(0);
}

} // namespace zenfo
