/*
 * Collects heading lines, a number range and layout figures, then builds the numbered sheets and
 * sends them to the printer. The bindings made in the constructor gather the controls into one
 * SheetRun, which printSheets() reads once, has checked, and passes to the page builder. Nothing
 * is built when the check refuses the input, and nothing is printed when the builder returns no
 * pages.
 */
#include "vat/ui/NUMERAZ.h"

#include "common/ui/forms/forms.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/progress.h"
#include "vat/ui/register_printout.h"

namespace zenfo {

namespace {

FormSpec numerazSpec() {
  FormSpec spec;
  spec.name = NUMERAZ::WindowName;
  spec.caption = QStringLiteral("Intestazione e numerazione fogli");
  spec.width = 8640;
  spec.height = 4680;
  return spec;
}

ControlTable numerazControls() {
  return {
      ctl::label("Label1(0)", "1° riga", 240, 255, 855, 255),
      ctl::text("text1", 1200, 240, 7095, 285).maxLength(100).tabIndex(0),
      ctl::label("Label1(1)", "2° riga", 240, 615, 855, 255),
      ctl::text("Text2", 1200, 600, 7095, 285).maxLength(100).tabIndex(1),
      ctl::label("Label1(2)", "3° riga", 240, 975, 855, 255),
      ctl::text("text3", 1200, 960, 7095, 285).maxLength(100).tabIndex(2),
      ctl::label("Label1(3)", "4° riga", 240, 1335, 855, 255),
      ctl::text("Text4", 1200, 1320, 7095, 285).maxLength(100).tabIndex(3),
      ctl::label("Label1(4)", "Numero iniziale:", 240, 1815, 2175, 255),
      ctl::text("text10", 2520, 1800, 1095, 285).digitsOnly().maxLength(7).tabIndex(4),
      ctl::label("Label1(5)", "Numero finale:", 4080, 1815, 2175, 255),
      ctl::text("text11", 6360, 1800, 1095, 285).digitsOnly().maxLength(7).tabIndex(5),
      ctl::label("Label1(6)", "Stampa numerazione alla colonna numero:", 240, 2295, 5055, 255),
      ctl::text("text20", 5400, 2280, 615, 285).digitsOnly().maxLength(3).tabIndex(6),
      ctl::label("Label1(7)", "Salto righe prima della stampa della 1° riga:", 240, 2775, 5055, 255),
      ctl::text("text21", 5400, 2760, 495, 285).digitsOnly().maxLength(2).tabIndex(7),
      ctl::check("Check1", "Stampa: 2000/numero", 240, 3240, 3495, 255).tabIndex(8),
      ctl::button("command1", "OK", 2280, 3960, 1455, 375).tabIndex(9),
      ctl::button("Command2", "&Annulla", 4080, 3960, 1455, 375).tabIndex(10),
  };
}

} // namespace

// The range, the column and the blank lines are bound as text, so they reach checkSheetRun() just
// as typed and become numbers later.
NUMERAZ::NUMERAZ() : Form(numerazSpec(), numerazControls()), fields_(*this) {
  fields_.text("text1", &SheetRun::line1)
      .text("Text2", &SheetRun::line2)
      .text("text3", &SheetRun::line3)
      .text("Text4", &SheetRun::line4)
      .text("text10", &SheetRun::first)
      .text("text11", &SheetRun::last)
      .text("text20", &SheetRun::column)
      .text("text21", &SheetRun::blankLines)
      .check("Check1", &SheetRun::withYear);
  onClick("command1", [this] { printSheets(); });
  onClick("Command2", [this] { unload(); });
}

// The year in the designed caption is a placeholder; the working year takes its place when the
// window loads.
void NUMERAZ::load() { setText("Check1", QStringLiteral("Stampa: ") + WorkYear + QStringLiteral("/numero")); }

void NUMERAZ::printSheets() {
  const SheetRun run = fields_.read();
  // This check has to come before the toInt() calls below, which turn an empty or unreadable text
  // into 0 without complaint.
  const Outcome checked = checkSheetRun(run);
  if (!checked.done()) {
    presentOutcome(*this, checked);
    return;
  }
  // Declared outside the block so that the pages outlive it, while the hourglass and the progress
  // window end before printing starts.
  std::optional<RegisterPageList> pages;
  {
    Hourglass busy;
    // Both ends of the range are printed, hence the 1: sheets 5 to 12 make 12 - 5 + 1 = 8 steps.
    Progress progress(windowTitle(), run.last.toInt() - run.first.toInt() + 1);
    // The builder gets the result of each progress step through this callback; an empty optional
    // from it means there is nothing to print.
    pages = numberedSheets(run, WorkYear, [&progress] { return progress.step(); });
  }
  // The sheets go straight to the printer: the window has no preview.
  if (pages) printRegisterPages(*pages, false);
}

} // namespace zenfo
