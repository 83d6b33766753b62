#include "vat/ui/LIQIVAXX.h"

#include "common/forms/field_bindings.h"
#include "common/forms/forms.h"
#include "common/forms/outcome_presenter.h"
#include "vat/ui/settlement_controls.h"

namespace zenfo {

namespace {

FormSpec liqivaxxSpec() {
  FormSpec spec;
  spec.name = LIQIVAXX::WindowName;
  spec.caption = QStringLiteral("Liquidazione Iva");
  spec.width = 6765;
  spec.height = 7185;
  spec.keypadDecimalAsComma = true;
  spec.themed = false;
  spec.defaultButton = QStringLiteral("command1");
  return spec;
}

ControlTable liqivaxxControls() {
  ControlTable table = {
      ctl::frame("Frame1", "Iva", 360, 240, 1695, 1095),
      ctl::frame("Frame2", "Mese", 2280, 240, 2775, 2055),
      ctl::frame("Frame3", "Trimestre", 5280, 240, 1095, 1455).disabled(),
  };
  int monthLefts[2] = {120, 1440};
  addPeriodOptions(table, "Frame1", "Frame2", "Frame3", 360, monthLefts, {" 1°", " 2°", " 3°", " 4°"});
  const ControlTable rest = {
      ctl::check("Check1", "Definitiva", 360, 1560, 1815, 255),
      ctl::check("Check4", "Intestaz. azienda", 360, 1890, 1815, 255),
      ctl::check("Check3", "Antepr. di stampa", 360, 2190, 1815, 255),
      ctl::check("Check2", "Ventilazione Iva", 360, 2520, 1935, 255),
      ctl::label("Label2", "Importo corrispettivi:", 2520, 2550, 1815, 255).hidden(),
      ctl::amount("text3", 4440, 2520, 1695, 285).integerDigits(6).hidden(),
      ctl::label("Label3", "Codici iva delle registrazioni da non inserire nel calcolo dell'ammontare degli acquisti:", 360,
                 2880, 6255, 255)
          .hidden(),
      ctl::text("Text4", 2040, 3120, 375, 285).maxLength(2).hidden(),
      ctl::text("Text5", 2520, 3120, 375, 285).maxLength(2).hidden(),
      ctl::text("Text6", 3000, 3120, 375, 285).maxLength(2).hidden(),
      ctl::text("Text7", 3480, 3120, 375, 285).maxLength(2).hidden(),
      ctl::text("Text8", 3960, 3120, 375, 285).maxLength(2).hidden(),
      ctl::label("Label1", "Note:", 360, 3480, 1215, 255),
      ctl::text("Text1", 360, 3720, 6015, 285).maxLength(80),
      ctl::text("Text2", 360, 4080, 6015, 285).maxLength(80),
      ctl::check("Check5", "Interessi versamento trimestrale:", 360, 4560, 3255, 255).disabled(),
      ctl::amount("text600", 3720, 4560, 735, 285).integerDigits(2).disabled(),
      ctl::check("Check6", "Totali arrotondati ad un Euro", 360, 5040, 3255, 255),
      ctl::label("Label4", "Salto righe iniziali:", 4320, 5070, 1575, 255),
      ctl::text("text40", 6000, 5040, 375, 285).digitsOnly().maxLength(2),
      ctl::check("Check20", "Stampa anche descrizione codici", 360, 5520, 3255, 255),
      ctl::check("Check7", "Pro-rata:  %", 360, 6000, 1395, 255),
      ctl::text("text900", 1800, 6045, 495, 285).digitsOnly().maxLength(3).disabled(),
      ctl::button("command1", "OK", 1815, 6600, 1455, 375),
      ctl::button("Command2", "&Annulla", 3495, 6600, 1455, 375),
  };
  table.insert(table.end(), rest.begin(), rest.end());
  // The designer's tab order.
  QStringList order = {"Check1", "Check4", "Check3", "Check2", "text3", "Text4", "Text5", "Text6", "Text7", "Text8",
                       "Text1",  "Text2",  "Check5", "text600", "Check6", "text40", "Option1", "Option2"};
  order += monthOptions();
  order += quarterOptions();
  order += QStringList{"Check20", "command1", "Command2", "text900", "Check7"};
  for (ControlSpec& spec : table)
    if (const qsizetype at = order.indexOf(spec.name); at >= 0) spec.tabIndex(int(at));
  return table;
}

const QStringList VentilationFields = {"Label2", "text3", "Label3", "Text4", "Text5", "Text6", "Text7", "Text8"};

} // namespace

LIQIVAXX::LIQIVAXX()
    : EscClosingForm(liqivaxxSpec(), liqivaxxControls(),
                     {"text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text1", "Text2", "text600", "text40", "text900"}) {
  onClick("Option1", [this] { periodRule(); });
  onClick("Option2", [this] { periodRule(); });
  onClick("Check2", [this] { ventilationFieldsRule(*this, VentilationFields); });
  onClick("Check7", [this] { proRataRule(*this); });
  addSettlementFieldRules(*this, true);
  onClick("command1", [this] {
    const SettlementRunResult run =
        PrintVatSettlement(readSettlementControls(*this, {QStringLiteral("Check4"), QStringLiteral("Check3"), QStringLiteral("Check1")}));
    if (!run.outcome.done()) presentOutcome(*this, run.outcome);
    unload();
  });
  onClick("Command2", [this] { unload(); });
}

void LIQIVAXX::load() {
  setChecked("Check4", true);
  binding::showAmount(*this, "text600", Currency());
  greyField(*this, "text900", true);
  setChecked("Option1", true);
  periodRule();
  selectCurrentPeriod(*this);
  setFocusTo("Check1");
}

void LIQIVAXX::periodRule() {
  const bool quarterly = isChecked("Option2");
  control("Frame3")->setEnabled(quarterly);
  control("Frame2")->setEnabled(!quarterly);
  // Under "Mensile" a tick left on the interest box adds nothing: its rate is 0.
  control("Check5")->setEnabled(quarterly);
  control("text600")->setEnabled(quarterly);
  if (!quarterly) binding::showAmount(*this, "text600", Currency());
}

} // namespace zenfo
