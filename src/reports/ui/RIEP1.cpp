/*
 * Fills two lists side by side, revenue groups and cost groups, with a total under each and the
 * difference below. The work is done once in load(): one call to SumByMastro gives the rows, which
 * are dealt out by side and then added up by sideTotal() from the same rows, so lists and totals
 * rest on a single reading of the journals.
 */
#include "reports/ui/RIEP1.h"

#include "common/fixed_font.h"
#include "common/ui/forms/forms.h"
#include "common/lookups/lookup_lists.h"
#include "common/numbers.h"
#include "reports/ledger_summary.h"

#include <QKeyEvent>
#include <QListWidget>

namespace zenfo {

namespace {

constexpr double FixedSize = 9.75;

FormSpec riep1Spec() {
  FormSpec spec;
  spec.name = RIEP1::WindowName;
  spec.caption = QStringLiteral("Riepilogo costi e ricavi");
  spec.width = 12375;
  spec.height = 4935;
  return spec;
}

// The three total labels start blank and stay so when load() stops early, so no figure is shown
// for sums that were not made.
ControlTable riep1Controls() {
  return {
      ctl::label("Label2", "Ricavi", 120, 240, 1455, 255),
      ctl::list("List1", 120, 480, 5775, 3120).font(FixedFontFamily, FixedSize).tabIndex(0),
      ctl::label("Label1", "Costi", 6480, 240, 4335, 255),
      ctl::list("list2", 6480, 480, 5775, 3120).font(FixedFontFamily, FixedSize).tabIndex(1),
      ctl::label("Label3", "", 3840, 3720, 1695, 255).font(FixedFontFamily, FixedSize).alignment(TextAlignment::Right),
      ctl::label("Label4", "", 10200, 3720, 1695, 255).font(FixedFontFamily, FixedSize).alignment(TextAlignment::Right),
      ctl::label("Label5", "", 5400, 4440, 1695, 255).font(FixedFontFamily, FixedSize).alignment(TextAlignment::Right),
  };
}

} // namespace

RIEP1::RIEP1() : EscClosingForm(riep1Spec(), riep1Controls()) {}

void RIEP1::load() {
  // A summary that could not be read whole (reported) shows no row and no total.
  const std::optional<std::vector<MastroRow>> summed = SumByMastro();
  if (!summed) return;
  const std::vector<MastroRow>& rows = *summed;
  auto* revenues = control<QListWidget>(QStringLiteral("List1"));
  auto* costs = control<QListWidget>(QStringLiteral("list2"));
  for (const MastroRow& row : rows) {
    // A group of any other side goes into neither list, and as sideTotal() is asked for these two
    // sides only, it is in no total either.
    QListWidget* list = row.MastroSide == RevenuesSide ? revenues : row.MastroSide == CostsSide ? costs : nullptr;
    if (list) list->addItem(listItemText(mastroRowText(row.MastroName, row.MastroTotal)));
  }
  const Currency revenueTotal = sideTotal(rows, RevenuesSide);
  const Currency costTotal = sideTotal(rows, CostsSide);
  setText(QStringLiteral("Label3"), formatAmount(revenueTotal));
  setText(QStringLiteral("Label4"), formatAmount(costTotal));
  // Costs above revenues give a negative figure: 1000 less 1200 is -200.
  setText(QStringLiteral("Label5"), formatAmount(revenueTotal - costTotal));
}

} // namespace zenfo
