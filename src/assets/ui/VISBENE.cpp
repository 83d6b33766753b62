#include "assets/ui/VISBENE.h"

#include "assets/asset_file.h"
#include "common/fixed_font.h"
#include "common/work_session.h"
#include "assets/ui/asset_window_parts.h"
#include "assets/ui/plan_grid.h"
#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/ui/lookups/name_fields.h"
#include "common/message.h"
#include "common/numbers.h"

#include <QKeyEvent>

namespace zenfo {

namespace {

// Where the shown asset's look-up that could not be read is reported.
constexpr int16_t AssetViewLookupPosition = 1157;

FormSpec visbeneSpec() {
  FormSpec spec;
  spec.name = VISBENE::WindowName;
  spec.caption = QStringLiteral("Bene ammortizzabile");
  spec.width = 10950;
  spec.height = 6315;
  spec.placement = Placement::AsDesigned;
  spec.keypadDecimalAsComma = true;
  return spec;
}

struct ShownValue {
  const char* caption; // nullptr: a status caption without a label above it
  const char* name;
  int left, top, width;
};

// The value labels, each under its caption.
constexpr ShownValue Values[] = {
    {"Descrizione", "Label21", 240, 360, 3855},  {nullptr, "Label22", 4320, 360, 2500},
    {"Categoria", "Label23", 240, 960, 3855},    {"Classe", "Label24", 4320, 960, 3735},
    {"Data", "Label25", 240, 1560, 1335},         {"Documento", "Label26", 1800, 1560, 2295},
    {"Importo", "Label27", 4320, 1560, 1815},     {"Importo già ammort.", "Label28", 240, 2160, 1815},
    {"Importo da ammort.", "Label29", 2280, 2160, 1815}, {"%", "Label30", 4320, 2160, 855},
    {nullptr, "Label31", 5280, 2160, 3000},       {"Note", "Label32", 240, 2760, 7815},
};

ControlTable visbeneControls() {
  ControlTable table;
  int captionNumber = 1;
  for (const ShownValue& v : Values) {
    if (v.caption)
      table.push_back(ctl::label(QStringLiteral("Label%1").arg(captionNumber++), QString::fromUtf8(v.caption), v.left,
                                 v.top - 240, v.width, 225));
    table.push_back(ctl::label(v.name, QString(), v.left, v.top, v.width, 255).font(FixedFontFamily, 9.75));
  }
  table.push_back(planGridControl(1));
  table.push_back(ctl::label("Label20", "Bene ammortizzabile", 240, 5640, 3735, 225));
  table.push_back(ctl::text("text17", 240, 5880, 3735, 255).maxLength(30).tabIndex(0).spokenName(QStringLiteral("Bene da visualizzare")));
  return table;
}

} // namespace

VISBENE::VISBENE() : Form(visbeneSpec(), visbeneControls()) {
  useAssetNameField(*this, "text17",
                    NameFieldOptions().noLeaveCheck().afterLookup([this](const ControlEvent&) {
                      // The field ends empty after a load: the lookup's choice is not put back.
                      if (LoadAssetForView())
                        LookupResult.clear();
                      else
                        beep();
                    }));
  onLeave("text17", [this] {
    if (text("text17").isEmpty()) return LeaveResult::Accept;
    return LoadAssetForView() ? LeaveResult::Accept : LeaveResult::Refuse;
  });
  grid()->setHooks({.cellStored = {},
                    .editBegins = [](int, int) { return false; },
                    .isProspective = [this](int row) { return grid()->plan().row(row).booked; }});
}

void VISBENE::load() { grid()->setPlan(blankPlan()); }

void VISBENE::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  placeAtMainWindowEdge(*this, true);
}

void VISBENE::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    unload();
    return;
  }
  Form::keyPressEvent(event);
}

PlanGrid* VISBENE::grid() const { return control<PlanGrid>("TDBGrid1"); }

// The asset named in text17 shown in full; false, with nothing changed on screen, when no asset
// has that description (the caller beeps, and keeps the focus in the field when it is left).
bool VISBENE::LoadAssetForView() {
  const QString description = text("text17");
  if (description.isEmpty()) return true;
  Read<AssetRecord> found;
  // A look-up that failed has been said; the field is refused as for a description not found.
  if (lookUpAssetShown(description, found, AssetViewLookupPosition) != Lookup::Found) return false;
  const AssetRecord& a = found.record();
  const QString shown[] = {a.AssetDescription,
                           a.DisposedFlag == 1 ? QStringLiteral("Bene dismesso") : QString(),
                           a.AssetCategory,
                           a.AssetClass,
                           a.PurchaseDate,
                           a.PurchaseDocument,
                           formatNumber(a.AssetCost, AmountPattern),
                           formatNumber(a.AlreadyDepreciated, AmountPattern),
                           formatNumber(a.AmountToDepreciate, AmountPattern),
                           formatNumber(a.DepreciationPercent, u"#0.00"),
                           a.HalfFirstYearFlag == 1 ? QStringLiteral("Riduzione 50% primo anno") : QString(),
                           a.AssetNote};
  for (std::size_t i = 0; i < std::size(Values); ++i) setText(QString::fromLatin1(Values[i].name), shown[i]);
  grid()->setCaption(a.ManualPlanFlag == 1 ? QStringLiteral("Piano ammortamento (registrato manualmente)")
                                           : QStringLiteral("Piano ammortamento"));
  grid()->setPlan(PlanGridArray::fromRecord(a));
  grid()->refreshStyles();
  setText("text17", QString());
  return true;
}

} // namespace zenfo
