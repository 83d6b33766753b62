/*
 * Holds the entry fields of an asset and keeps them in step with its depreciation plan. The fields
 * are bound to an AssetEntry, which entry() reads back whole whenever a rule needs the typed
 * values. Leaving the cost or the amount already depreciated works out Text8 again and tells the
 * derived window through amountToDepreciateChanged. An edited plan cell goes through
 * rebalanceCell, which either puts a whole new plan in the grid or keeps the one there.
 */
#include "assets/ui/asset_entry_form.h"

#include "assets/ui/plan_grid.h"
#include "common/fixed_font.h"
#include "common/ui/forms/amount_field.h"
#include "common/ui/forms/forms.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/message.h"

namespace zenfo {

namespace {

// Each field's caption stands 240 twips above it, on its left edge.
ControlSpec caption(const char* name, const char* text, int left, int fieldTop, int width) {
  return ctl::label(name, QString::fromUtf8(text), left, fieldTop - 240, width, 225);
}

ControlSpec courier(ControlSpec spec) { return spec.font(FixedFontFamily, 9.75); }

} // namespace

AssetEntryForm::AssetEntryForm(FormSpec spec, const ControlTable& controls)
    : Form(std::move(spec), controls), fields_(*this) {
  // Each name must match a control in the table given to the constructor, so a derived window has
  // to include the controls of entryFieldControls.
  fields_.text("text1", &AssetEntry::description)
      .text("Text2", &AssetEntry::category)
      .text("text3", &AssetEntry::assetClass)
      .date("Text4", &AssetEntry::purchaseDate)
      .text("Text5", &AssetEntry::document)
      .amount("Text6", &AssetEntry::cost)
      .amount("text7", &AssetEntry::alreadyDepreciated)
      .amount("Text8", &AssetEntry::amountToDepreciate)
      .amount("text9", &AssetEntry::percent)
      .text("text10", &AssetEntry::note)
      .check("Check1", &AssetEntry::halfFirstYear);
  onLeave("Text6", [this] { amountsChanged(); });
  onLeave("text7", [this] { amountsChanged(); });
  onLeave("text9", [this] { return checkPercent(); });
}

// The braced list is evaluated left to right, so each tab++ follows the order written here. Text8
// takes no number, being worked out and not typed: with firstTab 1, text7 gets 7, text9 gets 8 and
// text10 gets 9. Moving an entry therefore changes the tab order.
ControlTable AssetEntryForm::entryFieldControls(int firstTab) {
  int tab = firstTab;
  return {
      caption("Label1", "Descrizione", 240, 360, 3855),
      courier(ctl::text("text1", 240, 360, 3855, 255)).maxLength(30).tabIndex(tab++),
      caption("Label2", "Categoria", 240, 960, 3855),
      courier(ctl::text("Text2", 240, 960, 3855, 255)).maxLength(30).tabIndex(tab++),
      caption("Label3", "Classe", 4320, 960, 3735),
      courier(ctl::text("text3", 4320, 960, 3735, 255)).maxLength(30).tabIndex(tab++),
      caption("Label4", "Data", 240, 1560, 1335),
      courier(ctl::date("Text4", 240, 1560, 1335, 255)).tabIndex(tab++),
      caption("Label5", "Documento", 1800, 1560, 2295),
      courier(ctl::text("Text5", 1800, 1560, 2295, 255)).maxLength(18).tabIndex(tab++),
      caption("Label6", "Importo", 4320, 1560, 1815),
      courier(ctl::amount("Text6", 4320, 1560, 1815, 255)).integerDigits(8).tabIndex(tab++),
      caption("Label7", "Importo già ammort.", 240, 2160, 1815),
      courier(ctl::amount("text7", 240, 2160, 1815, 255)).integerDigits(11).tabIndex(tab++),
      caption("Label8", "Importo da ammort.", 2280, 2160, 1815),
      courier(ctl::amount("Text8", 2280, 2160, 1815, 255))
          .integerDigits(11)
          .readOnly()
          .noTabStop()
          .background(QColor(192, 192, 192)),
      caption("Label9", "%", 4320, 2160, 855),
      courier(ctl::amount("text9", 4320, 2160, 855, 255)).integerDigits(3).tabIndex(tab++),
      caption("Label10", "Note", 240, 2760, 7815),
      courier(ctl::text("text10", 240, 2760, 7815, 255)).maxLength(64).tabIndex(tab++),
  };
}

// The grid is not among entryFieldControls: the derived window adds it to its own table under this
// name.
PlanGrid* AssetEntryForm::grid() const { return control<PlanGrid>("TDBGrid1"); }

// Both limits are themselves accepted: 2 and 100 pass, 1.99 and 100.01 keep the focus in text9
// after the message.
LeaveResult AssetEntryForm::checkPercent() {
  const Currency percent = control<AmountField>("text9")->value();
  const char* message = nullptr;
  if (percent < Currency::fromWhole(2))
    message = "La percentuale non può essere minore del 2%";
  else if (percent > Currency::fromWhole(100))
    message = "La percentuale non può essere maggiore del 100%";
  if (!message) return LeaveResult::Accept;
  beep();
  ShowMessage(QString::fromUtf8(message), 48, QString());
  return LeaveResult::KeepFocus;
}

void AssetEntryForm::amountsChanged() {
  // A negative amount already depreciated goes to 0 first, so the amount to depreciate always
  // agrees with the two fields shown.
  auto* already = control<AmountField>("text7");
  // With a cost of 1000 and -50 typed here, text7 becomes 0 and the amount to depreciate 1000, not
  // 1050.
  if (already->value().isNegative()) already->setValue(Currency());
  const Currency amount = control<AmountField>("Text6")->value() - already->value();
  auto* toDepreciate = control<AmountField>("Text8");
  // Passing through the fields changes nothing: the plan follows only a new amount.
  if (toDepreciate->value() == amount && !toDepreciate->isBlank()) return;
  // Reached also when Text8 is still blank, even if the new amount equals its value, so a first
  // result of 0 is shown and passed on. The field is set before the call below, so an override
  // that reads entry() gets the new amount.
  toDepreciate->setValue(amount);
  amountToDepreciateChanged(amount);
}

void AssetEntryForm::rebalanceCell(int row, int column, const QString& typed, bool warnPastAmount) {
  PlanGrid* g = grid();
  const AssetEntry typedEntry = entry();
  // The rate and the amount come from the fields as they stand now, not from the values the plan
  // was first made with.
  const PlanResult result = RebalanceDepreciationPlan(g->plan(), row, column, typed, typedEntry.percent,
                                                        typedEntry.amountToDepreciate);
  if (!result.outcome.done()) {
    g->setPlan(g->plan()); // the cell shows its previous value again
    presentOutcome(*this, result.outcome);
    return;
  }
  // The new plan is stored before the total is checked: the warning below only informs and does
  // not take the edit back. Only edits of the two percentage columns named there are checked.
  g->setPlan(result.plan);
  if (warnPastAmount && (column == AdjustPctColumn || column == AnticipatedPctColumn)) {
    const Outcome warning = checkPlanTotal(result.plan, typedEntry.amountToDepreciate);
    if (!warning.done()) presentOutcome(*this, warning);
  }
  g->setFocus();
}

// The plan must be set first, because setCurrentCell ignores a row the grid's plan does not have.
// Setting it also restores the earlier current cell, which the next call then moves to the first
// row.
void AssetEntryForm::showPlan(const PlanGridArray& plan) {
  grid()->setPlan(plan);
  grid()->setCurrentCell(0, AdjustPctColumn);
  grid()->setFocus();
}

} // namespace zenfo
