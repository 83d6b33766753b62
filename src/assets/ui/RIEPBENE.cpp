/*
 * Shows a year's depreciation totals in a list and prints that list. FillDepreciationSummary()
 * checks the year, has the groups computed and turns them into lines, noting their year in
 * summaryYear_. Printing copies the lines from the list and fills it first only if it is empty, so
 * list and summaryYear_ must change together.
 */
#include "assets/ui/RIEPBENE.h"

#include "assets/depreciation_summary.h"
#include "assets/year_booking.h"
#include "common/fixed_font.h"
#include "common/ui/forms/forms.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/ui/report/report_printer.h"

#include <QListWidget>

namespace zenfo {

namespace {

FormSpec riepbeneSpec() {
  FormSpec spec;
  spec.name = RIEPBENE::WindowName;
  spec.caption = QStringLiteral("Riepilogo ammortamenti");
  spec.width = 6480;
  spec.height = 5400;
  return spec;
}

ControlTable riepbeneControls() {
  return {
      ctl::label("Label1", "Anno", 240, 120, 735, 225),
      ctl::text("text1", 240, 360, 735, 285).maxLength(4).digitsOnly().tabIndex(0),
      ctl::check("Check1", "Solo beni effettivamente ammortizzati", 1200, 360, 4215, 255).tabIndex(1),
      ctl::option("Option1", "Generale", 240, 840, 1455, 255).tabIndex(2),
      ctl::option("Option2", "Per categoria", 1920, 840, 1695, 255).tabIndex(3),
      ctl::option("Option3", "Per classe", 3840, 840, 1455, 255).tabIndex(4),
      ctl::list("List1", 240, 1320, 6000, 3375).font(FixedFontFamily, 9.75).tabIndex(5).spokenName(QStringLiteral("Ammortamenti")),
      ctl::button("command3", "OK", 240, 4860, 1335, 375).tabIndex(6),
      ctl::button("command2", "&Stampa", 1800, 4860, 1335, 375).tabIndex(7),
      ctl::button("Command1", "&Annulla", 3360, 4860, 1335, 375).tabIndex(8),
  };
}

} // namespace

RIEPBENE::RIEPBENE() : Form(riepbeneSpec(), riepbeneControls()) {
  onClick("command3", [this] { FillDepreciationSummary(); });
  onClick("command2", [this] { PrintDepreciationSummary(); });
  onClick("Command1", [this] { unload(); });
}

// The working year and the general total are preset, so OK gives a result at once.
void RIEPBENE::load() {
  setText("text1", QString::number(WorkYear.toInt()));
  setChecked("Option1", true);
}

bool RIEPBENE::FillDepreciationSummary() {
  auto* list = control<QListWidget>("List1");
  // List and year are emptied before the checks, so a failed run can't leave old lines beside a
  // new choice.
  list->clear();
  summaryYear_.clear();
  const YearCheck check = checkSelectionYear(text("text1"));
  if (!check.refusal.done()) presentOutcome(*this, check.refusal);
  // Tested apart from the refusal: an empty field gives no year either, and must stop here too.
  if (!check.year) return false;
  // General is the fallback when neither of the other two options is on.
  const SummaryGrouping grouping = isChecked("Option2")   ? SummaryGrouping::ByCategory
                                   : isChecked("Option3") ? SummaryGrouping::ByClass
                                                          : SummaryGrouping::General;
  Hourglass busy; // the whole register is read for the year
  const std::optional<std::vector<SummaryGroup>> groups = summaryGroups(*check.year, isChecked("Check1"), grouping);
  if (!groups) return false;  // reported: no total of part of the register
  list->addItems(summaryLines(*groups, grouping));
  // Set only once the lines are in the list.
  summaryYear_ = QString::number(*check.year);
  return true;
}

void RIEPBENE::PrintDepreciationSummary() {
  auto* list = control<QListWidget>("List1");
  // Lines already listed are printed as they are. If they were computed for 2020 and the field now
  // says 2021, the heading and the amounts are both still those of 2020.
  if (list->count() == 0 && !FillDepreciationSummary()) return;
  // The heading names the year the lines were computed for, whatever the field holds now.
  ReportPrinter printer;
  printer.StartReport(false);
  printer.PrintReportLine(QStringLiteral("Ammortamento anno: ") + summaryYear_);
  printer.PrintReportLine(QString());
  for (int i = 0; i < list->count(); ++i) printer.PrintReportLine(list->item(i)->text());
  printer.EndReport();
}

} // namespace zenfo
