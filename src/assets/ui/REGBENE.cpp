/*
 * Registers a new asset together with its depreciation plan. The entry fields come from
 * AssetEntryForm and are read through fields_; plan() turns them into a plan for the grid, where
 * some columns can be adjusted. registerEntry() then passes the fields and the grid's current plan
 * to registerAsset, and success clears the window for the next asset.
 */
#include "assets/ui/REGBENE.h"

#include "assets/asset_file.h"
#include "common/work_session.h"
#include "assets/ui/asset_window_parts.h"
#include "assets/ui/plan_grid.h"
#include "common/ui/forms/amount_field.h"
#include "common/ui/forms/date_field.h"
#include "common/ui/forms/forms.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/globals.h"
#include "common/message.h"

namespace zenfo {

namespace {

FormSpec regbeneSpec() {
  FormSpec spec;
  spec.name = REGBENE::WindowName;
  spec.caption = QStringLiteral("Registrazione bene ammortizzabile");
  spec.width = 10950;
  spec.height = 6300;
  spec.placement = Placement::AsDesigned;
  spec.keypadDecimalAsComma = true;
  return spec;
}

ControlTable regbeneControls() {
  // The shared entry fields come first and this window's own controls are appended to them.
  ControlTable table = AssetEntryForm::entryFieldControls(0);
  table.insert(table.end(), {
      planGridControl(9),
      ctl::check("Check1", "Riduzione 50% primo anno", 5400, 2160, 2730, 330).tabIndex(10),
      ctl::check("Check20", "Già ammortizzato al 100%", 8280, 2160, 2655, 330).noTabStop(),
      ctl::button("command1", "&Pianifica", 9000, 2640, 1695, 375).tabIndex(11),
      ctl::button("command2", "&Registra", 3668, 5760, 1695, 375).tabIndex(12),
      ctl::button("command3", "&Annulla", 5588, 5760, 1695, 375).tabIndex(13),
  });
  return table;
}

} // namespace

REGBENE::REGBENE() : AssetEntryForm(regbeneSpec(), regbeneControls()) {
  // Binds the box to the entry, so fields_.read() delivers it with the shared fields.
  fields_.check("Check20", &AssetEntry::fullyDepreciated);
  onLeave("text1", [this] { return checkDescription(); });
  useDateFieldRules(*this, "Text4", CheckDateInRange, [] { return TodayText; });
  onClick("command1", [this] { plan(); });
  onClick("command2", [this] { registerEntry(); });
  onClick("command3", [this] { unload(); });

  PlanGrid* g = grid();
  g->setEditableColumns({{AdjustPctColumn, 5}, {AnticipatedPctColumn, 5}, {NoteColumn, 40}});
  g->setHooks({.cellStored = [this](int row, int column, const QString& typed) { rebalanceCell(row, column, typed, true); },
               // The blank row before a plan takes no figures.
               .editBegins = [g](int row, int) { return !g->plan().row(row).number.isEmpty(); },
               .isProspective = {}});
}

void REGBENE::load() {
  setChecked("Check1", true);
  grid()->setPlan(blankPlan());
}

void REGBENE::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  placeAtMainWindowEdge(*this, true);
}

// An empty description may be left, so the user can move about a blank window; a refused one is
// reported and holds the focus.
LeaveResult REGBENE::checkDescription() {
  const QString typed = text("text1");
  if (typed.trimmed().isEmpty()) return LeaveResult::Accept;
  // The session is opened, with the asset records shared, before the check and lasts until the
  // method returns.
  WorkSession session;
  session.useShared<AssetRecord>();
  const Outcome outcome = checkNewAssetDescription(typed);
  if (outcome.done()) return LeaveResult::Accept;
  presentOutcome(*this, outcome);
  return LeaveResult::KeepFocus;
}

// A refused request returns before showPlan, so a plan already in the grid survives it.
void REGBENE::plan() {
  const PlanResult result = BuildDepreciationPlan(planRequestFor(fields_.read()));
  if (!result.outcome.done()) {
    presentOutcome(*this, result.outcome);
    return;
  }
  showPlan(result.plan);
}

// The plan is taken from the grid and not built again, so adjustments made by hand are registered
// too.
void REGBENE::registerEntry() {
  const Outcome outcome = registerAsset(fields_.read(), grid()->plan());
  presentOutcome(*this, outcome);
  if (outcome.done()) clearEntry();
}

void REGBENE::clearEntry() {
  // The two check boxes keep their state for the next asset.
  for (const char* name : {"text1", "Text2", "text3", "Text4", "Text5", "Text6", "text7", "Text8", "text9", "text10"})
    setText(name, QString());
  // Blanked with the fields, so the plan of the asset just registered can't be stored with the
  // next one.
  grid()->setPlan(blankPlan());
  setFocusTo("text1");
}

} // namespace zenfo
