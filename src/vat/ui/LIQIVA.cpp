#include "vat/ui/LIQIVA.h"

#include "common/forms/field_bindings.h"
#include "common/forms/forms.h"
#include "common/forms/outcome_presenter.h"
#include "vat/ui/settlement_controls.h"

namespace zenfo {

namespace {

FormSpec liqivaSpec() {
  FormSpec spec;
  spec.name = LIQIVA::WindowName;
  spec.caption = QStringLiteral("Liquidazione Iva");
  spec.width = 7065;
  spec.height = 7200;
  spec.keypadDecimalAsComma = true;
  spec.defaultButton = QStringLiteral("command1");
  return spec;
}

ControlTable liqivaControls() {
  ControlTable table = {
      ctl::picture("Image1", 240, 240, 1815, 855),
      ctl::picture("Image2", 2280, 240, 2895, 1695),
      ctl::picture("Image3", 5400, 240, 1455, 1215),
  };
  int monthLefts[2] = {120, 1440};
  addPeriodOptions(table, "Image1", "Image2", "Image3", 120, monthLefts, {"1°", "2°", "3°", "4°"});
  const ControlTable rest = {
      ctl::check("Check1", "Definitiva", 240, 2040, 2055, 255),
      ctl::check("Check4", "Intestaz. azienda", 240, 2340, 2055, 255),
      ctl::check("Check3", "Antepr. di stampa", 240, 2640, 2055, 255),
      ctl::check("Check2", "Ventilazione Iva", 240, 2940, 2055, 255),
      ctl::label("Label2", "Importo corrispettivi:", 2520, 2970, 1815, 255).hidden(),
      ctl::amount("text3", 4440, 2940, 1695, 285).integerDigits(6).hidden(),
      ctl::label("Label3", "Codici iva delle registrazioni da non inserire nel calcolo dell'ammontare degli acquisti:", 240,
                 3300, 6615, 255)
          .hidden(),
      ctl::text("Text4", 2040, 3600, 375, 285).maxLength(2).hidden(),
      ctl::text("Text5", 2520, 3600, 375, 285).maxLength(2).hidden(),
      ctl::text("Text6", 3000, 3600, 375, 285).maxLength(2).hidden(),
      ctl::text("Text7", 3480, 3600, 375, 285).maxLength(2).hidden(),
      ctl::text("Text8", 3960, 3600, 375, 285).maxLength(2).hidden(),
      ctl::label("Label1", "Note:", 240, 3960, 1215, 255),
      ctl::text("Text1", 240, 4200, 6555, 285).maxLength(80),
      ctl::text("Text2", 240, 4560, 6555, 285).maxLength(80),
      ctl::check("Check5", "Interessi versamento trimestrale:", 240, 5010, 3375, 255).disabled(),
      ctl::amount("text600", 3720, 4980, 735, 285).integerDigits(2).disabled(),
      ctl::check("Check6", "Totali arrotondati ad un Euro", 240, 5430, 3375, 255),
      ctl::label("Label4", "Salto righe iniziali:", 4320, 5430, 1575, 255),
      ctl::text("text40", 6000, 5400, 375, 285).digitsOnly().maxLength(2),
      ctl::check("Check20", "Stampa anche descrizione codici", 240, 5850, 3375, 255),
      ctl::check("Check7", "Pro-rata:  %", 240, 6270, 1455, 255),
      ctl::text("text900", 1800, 6240, 495, 285).digitsOnly().maxLength(3).disabled(),
      ctl::button("command1", "OK", 1815, 6690, 1455, 375),
      ctl::button("Command2", "&Annulla", 3495, 6690, 1455, 375),
  };
  table.insert(table.end(), rest.begin(), rest.end());
  return table;
}

const QStringList VentilationFields = {"Label2", "text3", "Label3", "Text4", "Text5", "Text6", "Text7", "Text8"};

} // namespace

LIQIVA::LIQIVA()
    : EscClosingForm(liqivaSpec(), liqivaControls(),
                     {"text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text1", "Text2", "text600", "text40", "text900"}) {
  onClick("Option1", [this] { interestRule(); });
  onClick("Option2", [this] { interestRule(); });
  onClick("Check2", [this] { ventilationFieldsRule(*this, VentilationFields); });
  onClick("Check5", [this] { interestRateRule(); });
  onClick("Check7", [this] { proRataRule(*this); });
  addSettlementFieldRules(*this, true);
  onClick("command1", [this] {
    const SettlementRunResult run =
        PrintVatSettlement(readSettlementControls(*this, {QStringLiteral("Check4"), QStringLiteral("Check3"), QStringLiteral("Check1")}));
    if (!run.outcome.done()) presentOutcome(*this, run.outcome);
  });
  onClick("Command2", [this] { unload(); });
}

void LIQIVA::load() {
  selectCurrentPeriod(*this);
  setChecked("Check4", true);
  binding::showAmount(*this, "text600", Currency());
  greyField(*this, "text600", true);
  setText("text900", QStringLiteral("0"));
  greyField(*this, "text900", true);
  setChecked("Option1", true);
  interestRule();
}

void LIQIVA::interestRule() {
  if (isChecked("Option1")) {
    setChecked("Check5", false);
    control("Check5")->setEnabled(false);
    interestRateRule();
  } else if (isChecked("Option2")) {
    control("Check5")->setEnabled(true);
  }
}

void LIQIVA::interestRateRule() {
  const bool interest = isChecked("Check5");
  control("text600")->setEnabled(interest);
  greyField(*this, "text600", !interest);
  if (!interest) binding::showAmount(*this, "text600", Currency());
}

} // namespace zenfo
