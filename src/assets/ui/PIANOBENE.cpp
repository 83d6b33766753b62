/*
 * Lets the user rewrite an asset's plan by hand in a grid. Leaving the description field loads the
 * record, keeping its key in loadedKey_ and its plan in the grid; entering the field again drops
 * both. Cell edits, added rows and removed rows work on a copy of the plan, which is then put back
 * in the grid. save() stores the grid's plan under the loaded key and empties the window.
 */
#include "assets/ui/PIANOBENE.h"

#include "assets/asset_change.h"
#include "assets/asset_file.h"
#include "common/work_session.h"
#include "assets/ui/asset_window_parts.h"
#include "assets/ui/plan_grid.h"
#include "common/ui/forms/forms.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/ui/lookups/name_fields.h"
#include "common/message.h"

namespace zenfo {

namespace {

FormSpec pianobeneSpec() {
  FormSpec spec;
  spec.name = PIANOBENE::WindowName;
  spec.caption = QStringLiteral("Registrazione manuale piano ammortamento");
  spec.width = 10950;
  spec.height = 4125;
  spec.keypadDecimalAsComma = true;
  return spec;
}

ControlTable pianobeneControls() {
  return {
      ctl::label("Label1", "Bene ammortizzabile", 240, 120, 3735, 225),
      ctl::text("text17", 240, 360, 3735, 255).maxLength(30).tabIndex(0),
      ctl::label("Label2", "La responsabilità dei calcoli è completamente demandata all'utente", 4440, 360, 6255, 255),
      planGridControl(1, 840, 2535),
      ctl::button("Command1", "&Inserisci riga", 240, 3600, 1455, 375).tabIndex(2),
      ctl::button("Command4", "&Elimina riga", 1920, 3600, 1455, 375).tabIndex(3),
      ctl::button("command2", "&Registra", 7560, 3600, 1455, 375).tabIndex(4),
      ctl::button("Command3", "&Annulla", 9240, 3600, 1455, 375).tabIndex(5),
  };
}

} // namespace

PIANOBENE::PIANOBENE() : Form(pianobeneSpec(), pianobeneControls()) {
  // The field is set up without its own leave check, as the leave handler below looks the asset up
  // itself.
  useAssetNameField(*this, "text17", NameFieldOptions().noLeaveCheck());
  // Entering the description drops the plan shown and every edit not saved.
  onGotFocus("text17", [this] { dropPlan(); });
  onLeave("text17", [this] { return LoadAssetForManualPlan(); });
  onClick("Command1", [this] { append(); });
  onClick("Command4", [this] { removeLast(); });
  onClick("command2", [this] { save(); });
  onClick("Command3", [this] { unload(); });

  PlanGrid* g = grid();
  g->setVariant(PlanGridVariant::Manual);
  g->setEditableColumns({{CostColumn, 14}, {OrdinaryPctColumn, 5}, {AdjustPctColumn, 5}, {AnticipatedPctColumn, 5},
                         {NoteColumn, 40}});
  g->setHooks({.cellStored = [this](int row, int column, const QString& typed) { cellStored(row, column, typed); },
               .editBegins =
                   [g](int row, int) {
                     const PlanGridRow& r = g->plan().row(row);
                     // A row without a number, such as the blank one shown before a load, refuses
                     // the edit silently; a booked row refuses with a beep, whatever the column.
                     if (r.number.isEmpty()) return false;
                     if (r.booked) {
                       beep();
                       return false;
                     }
                     return true;
                   },
               .isProspective = [g](int row) { return g->plan().row(row).booked; }});
}

void PIANOBENE::load() { grid()->setPlan(blankPlan()); }

void PIANOBENE::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  placeAtMainWindowEdge(*this, false);
}

PlanGrid* PIANOBENE::grid() const { return control<PlanGrid>("TDBGrid1"); }

// Key and plan go together: with an empty key, append(), removeLast() and save() return at once,
// so a blank grid can't be stored over an asset.
void PIANOBENE::dropPlan() {
  loadedKey_.clear();
  grid()->setPlan(blankPlan());
}

LeaveResult PIANOBENE::LoadAssetForManualPlan() {
  // The callback sets the key along with the plan, so the two describe the same record.
  return loadAssetDescribedIn(*this, QStringLiteral("text17"), [this](const Read<AssetRecord>& found) {
    loadedKey_ = found.key;
    grid()->setPlan(PlanGridArray::fromRecord(found.record()));
    grid()->refreshStyles();
  });
}

void PIANOBENE::present(const PlanGridArray& plan) {
  grid()->setPlan(plan);
  grid()->refreshStyles();
  grid()->setFocus();
}

// The typed value goes into the copy before the row is recomputed, so the new figures rest on it.
// A note changes no figure and skips that step.
void PIANOBENE::cellStored(int row, int column, const QString& typed) {
  PlanGridArray plan = grid()->plan();
  plan.setCell(row, column, typed);
  if (column != NoteColumn) RecomputeManualPlanRow(plan, row);
  present(plan);
}

void PIANOBENE::append() {
  if (loadedKey_.isEmpty()) return;
  PlanGridArray plan = grid()->plan();
  const Outcome outcome = AppendPlanRow(plan);
  presentOutcome(*this, outcome);
  // A refused change touched only the local copy, so the grid still shows the plan as it was.
  if (outcome.done()) present(plan);
}

void PIANOBENE::removeLast() {
  if (loadedKey_.isEmpty()) return;
  PlanGridArray plan = grid()->plan();
  const Outcome outcome = RemoveLastPlanRow(plan);
  presentOutcome(*this, outcome);
  if (outcome.done()) present(plan);
}

void PIANOBENE::save() {
  if (loadedKey_.isEmpty()) return;
  // The key of the loaded record is used, not the text in the description field.
  const Outcome outcome = SaveManualPlan(loadedKey_, grid()->plan());
  presentOutcome(*this, outcome);
  if (!outcome.done()) return;
  setText("text17", QString());
  setFocusTo("text17");
  // Dropped here as well, so clearing does not depend on the focus handler having run.
  dropPlan();
}

} // namespace zenfo
