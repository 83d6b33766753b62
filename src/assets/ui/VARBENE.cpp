/*
 * Changes an asset already on file. Leaving the search field loads the record; showAsset() fills
 * the fields and grid and keeps the key and the record as loaded. The plan can then be adjusted by
 * cell, follow a new amount, or be built again while no year is booked. save() hands over the key,
 * the loaded record, the edited entry and the grid's plan, and success clears the window.
 */
#include "assets/ui/VARBENE.h"

#include "assets/asset_change.h"
#include "assets/asset_file.h"
#include "common/work_session.h"
#include "assets/ui/asset_window_parts.h"
#include "assets/ui/plan_grid.h"
#include "common/ui/forms/date_field.h"
#include "common/ui/forms/forms.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/globals.h"
#include "common/ui/lookups/name_fields.h"
#include "common/message.h"

#include <QLineEdit>

namespace zenfo {

namespace {

FormSpec varbeneSpec() {
  FormSpec spec;
  spec.name = VARBENE::WindowName;
  spec.caption = QStringLiteral("Variazione bene ammortizzabile");
  spec.width = 10950;
  spec.height = 6285;
  spec.placement = Placement::AsDesigned;
  spec.keypadDecimalAsComma = true;
  return spec;
}

ControlTable varbeneControls() {
  ControlTable table = AssetEntryForm::entryFieldControls(1);
  table.insert(table.end(), {
      ctl::label("Label11", "Bene ammortizzabile", 240, 5640, 3735, 225),
      ctl::text("text17", 240, 5880, 3735, 255).maxLength(30).tabIndex(0),
      planGridControl(10),
      ctl::check("Check1", "Riduzione 50% primo anno", 5400, 2160, 3090, 330).tabIndex(11),
      ctl::button("command2", "&Registra", 7080, 5760, 1695, 375).tabIndex(12),
      ctl::button("command1", "&Pianifica", 8925, 2640, 1695, 375).tabIndex(13),
      ctl::button("command3", "&Annulla", 9000, 5760, 1695, 375).tabIndex(14),
  });
  return table;
}

// The caption tells the user whether the loaded plan was entered by hand.
const QString ManualPlanCaption = QStringLiteral("Piano ammortamento (registrato manualmente)");
const QString PlanCaption = QStringLiteral("Piano ammortamento");

} // namespace

VARBENE::VARBENE() : AssetEntryForm(varbeneSpec(), varbeneControls()) {
  // Set up without its own leave check, as the next handler does the lookup when the field is
  // left.
  useAssetNameField(*this, "text17", NameFieldOptions().noLeaveCheck());
  onLeave("text17", [this] { return LoadAssetForChange(); });
  // A loaded asset keeps its purchase date when the field is only passed through.
  onGotFocus("Text4", [this] {
    // The field is preset only when it holds no date.
    if (typedDateOrEmpty(text("Text4")).isEmpty()) PresetDateField(lineEdit("Text4"));
  });
  onLeave("Text4", [this] { return ValidateDateField(lineEdit("Text4"), TodayText, CheckDateInRange); });
  onClick("command1", [this] { RecalculateAssetPlan(); });
  onClick("command2", [this] { save(); });
  onClick("command3", [this] { unload(); });

  PlanGrid* g = grid();
  g->setEditableColumns({{AdjustPctColumn, 5}, {AnticipatedPctColumn, 5}, {NoteColumn, 40}});
  g->setHooks({.cellStored = [this](int row, int column, const QString& typed) { rebalanceCell(row, column, typed, false); },
               .editBegins =
                   [g](int row, int column) {
                     const PlanGridRow& r = g->plan().row(row);
                     // A row without a number takes no edit. In a booked row the note can still be
                     // written, while the percentages are refused with a beep.
                     if (r.number.isEmpty()) return false;
                     if (r.booked && column != NoteColumn) {
                       beep();
                       return false;
                     }
                     return true;
                   },
               .isProspective = [g](int row) { return g->plan().row(row).booked; }});
}

void VARBENE::load() {
  setChecked("Check1", true);
  grid()->setPlan(blankPlan());
}

void VARBENE::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  placeAtMainWindowEdge(*this, true);
}

// Without a booked row the plan in the grid is left alone here.
void VARBENE::amountToDepreciateChanged(Currency amount) {
  // With years booked the plan is not made again: its open years follow the new amount at their
  // percentages, so no single year takes the whole difference at the next edit.
  if (grid()->plan().hasBookedRow()) grid()->setPlan(replanOnAmount(grid()->plan(), amount));
}

LeaveResult VARBENE::LoadAssetForChange() {
  return loadAssetDescribedIn(*this, QStringLiteral("text17"), [this](const Read<AssetRecord>& found) { showAsset(found); });
}

void VARBENE::showAsset(const Read<AssetRecord>& found) {
  const AssetRecord& a = found.record();
  CurrentAssetKey = found.key;
  LoadedDescription = a.AssetDescription;
  // The whole record is kept as it was loaded, so that save() can pass it on beside the edited
  // entry.
  loadedAsset_ = a;
  AssetEntry loaded;
  loaded.description = a.AssetDescription;
  loaded.category = a.AssetCategory;
  loaded.assetClass = a.AssetClass;
  loaded.purchaseDate = a.PurchaseDate;
  loaded.document = a.PurchaseDocument;
  // The record holds its amounts and percentage as doubles; the entry works in Currency, so they
  // are converted here.
  loaded.cost = Currency::fromDouble(a.AssetCost);
  loaded.alreadyDepreciated = Currency::fromDouble(a.AlreadyDepreciated);
  loaded.amountToDepreciate = Currency::fromDouble(a.AmountToDepreciate);
  loaded.percent = Currency::fromDouble(a.DepreciationPercent);
  loaded.note = a.AssetNote;
  // Only a flag of exactly 1 ticks the box.
  loaded.halfFirstYear = a.HalfFirstYearFlag == 1;
  fields_.show(loaded);
  const PlanGridArray plan = PlanGridArray::fromRecord(a);
  grid()->setCaption(a.ManualPlanFlag == 1 ? ManualPlanCaption : PlanCaption);
  grid()->setPlan(plan);
  grid()->refreshStyles();
  // Building the plan again replaces the grid's rows, so the button is off as soon as one year is
  // booked.
  control("command1")->setEnabled(!plan.hasBookedRow());
  // The search text has done its work: from here CurrentAssetKey says which asset is being
  // changed.
  setText("text17", QString());
}

// The plan is built before the question is put, so input that can't give a plan is reported
// without asking. Nothing reaches the grid until the answer is 6; otherwise the plan shown stays,
// with its adjustments.
void VARBENE::RecalculateAssetPlan() {
  const PlanResult result = buildChangedAssetPlan(planRequestFor(entry()));
  if (!result.outcome.done()) {
    presentOutcome(*this, result.outcome);
    return;
  }
  if (ShowMessage(QStringLiteral("Ricalcolare il piano di ammortamento?"), 292, QString()) != 6) return;
  showPlan(result.plan);
}

// A change that was not done leaves the fields, the grid and the key as they are, so the user can
// correct the entry and save again.
void VARBENE::save() {
  const Outcome outcome = SaveAssetChange(CurrentAssetKey, loadedAsset_, entry(), grid()->plan());
  presentOutcome(*this, outcome);
  if (outcome.done()) clearDown();
}

void VARBENE::clearDown() {
  // The check box, the grid's caption and "&Pianifica" keep what the last load set.
  for (const char* name : {"text1", "Text2", "text3", "Text4", "Text5", "Text6", "text7", "Text8", "text9", "text10"})
    setText(name, QString());
  grid()->setPlan(blankPlan());
  // Key and description are dropped with the fields and plan, so the emptied window no longer
  // refers to the asset just saved.
  CurrentAssetKey.clear();
  LoadedDescription.clear();
  setText("text17", QString());
  setFocusTo("text17");
}

} // namespace zenfo
