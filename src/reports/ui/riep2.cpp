/*
 * Asks for a date range, a print date and a choice of preview, then prints the general summary.
 * Loading fills in the dates; OK checks the range, composes the lines and sends them to the
 * printer, leaving the window open, while Annulla unloads it.
 */
#include "reports/ui/riep2.h"

#include "common/dates.h"
#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/message.h"
#include "common/ui/report/report_printer.h"
#include "reports/ledger_summary.h"
#include "common/ui/forms/date_range_check.h"

namespace zenfo {

namespace {

FormSpec riep2Spec() {
  FormSpec spec;
  spec.name = riep2::WindowName;
  spec.caption = QStringLiteral("Stampa riepilogo generale");
  spec.width = 4335;
  spec.height = 2895;
  return spec;
}

ControlTable riep2Controls() {
  return {
      ctl::label("Label1", "Dalla data:", 240, 240, 1455, 255),
      ctl::text("text1", 1800, 240, 1455, 285).maxLength(10).tabIndex(0),
      ctl::label("Label2", "Alla data:", 240, 660, 1455, 255),
      ctl::text("text2", 1800, 660, 1455, 285).maxLength(10).tabIndex(1),
      ctl::label("Label3", "Data stampa", 240, 1080, 1455, 255),
      ctl::text("Text3", 1800, 1080, 1455, 285).maxLength(10).tabIndex(2),
      ctl::check("Check1", "Anteprima di stampa", 240, 1560, 2535, 255).tabIndex(3),
      ctl::button("command1", "OK", 480, 2160, 1455, 375).tabIndex(4),
      ctl::button("Command2", "&Annulla", 2280, 2160, 1455, 375).tabIndex(5),
  };
}

} // namespace

riep2::riep2() : Form(riep2Spec(), riep2Controls()) {
  onClick("command1", [this] { PrintGeneralSummary(); });
  onClick("Command2", [this] { unload(); });
}

void riep2::load() {
  // The range starts on 1 January of the working year, "01/01/2024" for 2024, but ends today even
  // when another year is being worked on.
  setText(QStringLiteral("text1"), QStringLiteral("01/01/") + WorkYear);
  setText(QStringLiteral("text2"), TodayText);
  setText(QStringLiteral("Text3"), TodayText);
}

void riep2::PrintGeneralSummary() {
  const std::optional<CheckedDates> dates = checkDateRange(*this, QStringLiteral("text1"), QStringLiteral("text2"));
  // A refused range stops here, with the form and its texts left as they are.
  if (!dates) return;
  // The range comes from the checked pair, the print date as typed. When no lines come back,
  // nothing is printed.
  if (const std::optional<ReportLines> lines = composeGeneralSummary({dates->from, dates->to, text(QStringLiteral("Text3"))}))
    printReportLines(*lines, isChecked(QStringLiteral("Check1")));
}

} // namespace zenfo
