/*
 * Builds the annual settlement window and runs the settlement from it. Unlike the periodic window
 * it declares its whole control table here, with no choice of period. The constructor ties Check2
 * to the ventilation fields and Check7 to the pro-rata percentage through shared rules, and OK
 * passes the controls' values to the annual print.
 */
#include "vat/ui/LIQIVA1.h"

#include "common/ui/forms/forms.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/globals.h"
#include "vat/ui/settlement_controls.h"

namespace zenfo {

namespace {

FormSpec liqiva1Spec() {
  FormSpec spec;
  spec.name = LIQIVA1::WindowName;
  spec.caption = QStringLiteral("Liquidazione Iva annuale");
  spec.width = 4455;
  spec.height = 5430;
  spec.placement = Placement::Centred;
  spec.keypadDecimalAsComma = true;
  spec.defaultButton = QStringLiteral("command1");
  return spec;
}

// The initial states match unticked boxes: the ventilation controls start hidden for Check2 and
// text900 starts disabled for Check7. Text4 to Text8 give one box to each of the five excluded
// purchase codes.
ControlTable liqiva1Controls() {
  return {
      ctl::label("Label1", QString(), 240, 240, 3975, 255),
      ctl::check("Check3", "Intestazione azienda", 240, 600, 3255, 255),
      ctl::check("Check1", "Anteprima di stampa", 240, 900, 3255, 255),
      ctl::check("Check6", "Totali arrotondati ad un Euro", 240, 1200, 3255, 255),
      ctl::check("Check20", "Stampa anche descrizione codici", 240, 1500, 3255, 255),
      ctl::check("Check7", "Pro-rata:  %", 240, 1800, 1455, 255),
      ctl::text("text900", 1800, 1770, 495, 285).digitsOnly().maxLength(3).disabled(),
      ctl::check("Check2", "Ventilazione iva ", 240, 2160, 2055, 255),
      ctl::label("Label3", "Importo corrispettivi:", 240, 2550, 1815, 255).hidden(),
      ctl::amount("text3", 2160, 2520, 1695, 285).integerDigits(6).hidden(),
      ctl::label("Label4", "Codici iva delle registrazioni da non inserire nel calcolo dell'ammontare degli acquisti:", 240,
                 2940, 3975, 675)
          .hidden(),
      ctl::text("Text4", 240, 3720, 375, 285).maxLength(2).hidden(),
      ctl::text("Text5", 720, 3720, 375, 285).maxLength(2).hidden(),
      ctl::text("Text6", 1200, 3720, 375, 285).maxLength(2).hidden(),
      ctl::text("Text7", 1680, 3720, 375, 285).maxLength(2).hidden(),
      ctl::text("Text8", 2160, 3720, 375, 285).maxLength(2).hidden(),
      ctl::button("command1", "OK", 600, 4680, 1455, 375),
      ctl::button("Command2", "&Annulla", 2400, 4680, 1455, 375),
  };
}

// The controls that start hidden in the table above. One added there for the ventilation must be
// listed here too, or the rule behind Check2 is not given it.
const QStringList VentilationFields = {"Label3", "text3", "Label4", "Text4", "Text5", "Text6", "Text7", "Text8"};

} // namespace

LIQIVA1::LIQIVA1() : EscClosingForm(liqiva1Spec(), liqiva1Controls(), {"text3", "Text4", "Text5", "Text6", "Text7", "Text8", "text900"}) {
  onClick("Check2", [this] { ventilationFieldsRule(*this, VentilationFields); });
  onClick("Check7", [this] { proRataRule(*this); });
  addSettlementFieldRules(*this, false);
  onClick("command1", [this] {
    const SettlementRunResult run =
        PrintAnnualVatSettlement(readSettlementControls(*this, {QStringLiteral("Check3"), QStringLiteral("Check1"), {}, false}));
    // Only an outcome that is not done is presented. The handler does not unload the window, so
    // the choices can be corrected and OK pressed again.
    if (!run.outcome.done()) presentOutcome(*this, run.outcome);
  });
  onClick("Command2", [this] { unload(); });
}

void LIQIVA1::load() {
  // The table leaves this label empty because the year is joined on at load: a WorkYear of "2024"
  // gives "Dati riepilogativi iva 2024".
  setText("Label1", QStringLiteral("Dati riepilogativi iva ") + WorkYear);
  setChecked("Check3", true);
  // The table only disables text900; this gives it the matching grey look.
  greyField(*this, "text900", true);
}

} // namespace zenfo
