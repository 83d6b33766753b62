/*
 * Collects the choices for a printed due-date schedule and sends them to the report that fits.
 * Three option groups, one to a frame, choose the book, the whole schedule or a single party, and
 * the paid state; their click handlers keep the captions, the name field and the enabled options
 * in step. OK runs print, which checks the two dates first and then calls printDueStatement for a
 * single party or printDueSchedule for the rest. Both compose the whole report before any line
 * goes to the printer or the preview.
 */
#include "duedates/ui/STSCAD.h"

#include "common/dates.h"
#include "common/ui/forms/date_field.h"
#include "common/ui/forms/date_range_check.h"
#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/ui/report/report_printer.h"
#include "duedates/ui/party_name_field.h"

namespace zenfo {

namespace {

FormSpec stscadSpec() {
  FormSpec spec;
  spec.name = STSCAD::WindowName;
  spec.caption = QStringLiteral("Stampa scadenzario");
  spec.width = 6600;
  spec.height = 4320;
  return spec;
}

// Places inside a frame count from the frame's corner: text10 at 120 in Frame2, which starts at
// 3120, lies 3240 from the window's left edge.
ControlTable stscadControls() {
  return {
      ctl::frame("Frame1", "", 240, 60, 2760, 975),
      ctl::option("Option1", "Clienti", 120, 240, 1100, 255).in("Frame1").tabIndex(0),
      ctl::option("Option3", "Fornitori", 120, 600, 1300, 255).in("Frame1").tabIndex(1),
      ctl::frame("Frame2", "", 3120, 60, 3240, 1335),
      ctl::option("Option6", "Generale", 120, 240, 1400, 255).in("Frame2").tabIndex(2),
      ctl::option("Option7", "Singolo cliente", 120, 600, 2000, 255).in("Frame2").tabIndex(3),
      ctl::text("text10", 120, 960, 3000, 285).in("Frame2").maxLength(30).tabIndex(4)
          .spokenName(QStringLiteral("Cliente o fornitore")),
      ctl::frame("Frame3", "", 240, 1140, 2760, 1335),
      ctl::option("Option2", "Tutte", 120, 240, 1000, 255).in("Frame3").tabIndex(5),
      ctl::option("Option4", "Non pagate", 120, 600, 1500, 255).in("Frame3").tabIndex(6),
      ctl::option("Option5", "Pagate", 120, 960, 1100, 255).in("Frame3").tabIndex(7),
      ctl::label("Label1", "Dalla scadenza:", 3240, 1560, 1455, 255),
      ctl::date("text1", 4800, 1500, 1335, 285).tabIndex(8),
      ctl::label("Label2", "Alla scadenza:", 3240, 1980, 1455, 255),
      ctl::date("Text2", 4800, 1920, 1335, 285).tabIndex(9),
      ctl::check("Check1", "Anteprima di stampa", 240, 2700, 2175, 255).tabIndex(10),
      ctl::button("command1", "OK", 1560, 3360, 1455, 375).tabIndex(11),
      ctl::button("Command2", "&Annulla", 3480, 3360, 1455, 375).tabIndex(12),
  };
}

} // namespace

STSCAD::STSCAD() : Form(stscadSpec(), stscadControls()) {
  // Option7's caption follows the book, and the name is emptied because one typed for suppliers
  // would otherwise be looked up among customers.
  onClick("Option1", [this] {
    setText("Option7", QStringLiteral("Singolo cliente"));
    setText("text10", QString());
  });
  onClick("Option3", [this] {
    setText("Option7", QStringLiteral("Singolo fornitore"));
    setText("text10", QString());
  });
  // Undoes what Option7 does: the paid-state options count again for a whole schedule, and the
  // party's name no longer does.
  onClick("Option6", [this] {
    control("Option4")->setEnabled(true);
    control("Option5")->setEnabled(true);
    setText("text10", QString());
  });
  // A statement takes no paid-state filter. The check moves to Option2 as the other two are
  // disabled, so that neither stays chosen while it cannot be changed.
  onClick("Option7", [this] {
    control("Option4")->setEnabled(false);
    control("Option5")->setEnabled(false);
    setChecked("Option2", true);
  });
  // The field is given the names of the options, not their present state, so its lookups follow
  // the book chosen at the time.
  usePartyNameField(*this, "text10", "Option1", "Option3");
  for (const char* field : {"text1", "Text2"}) onGotFocus(field, [this, field] { PresetDateField(lineEdit(field)); });
  onLeave("text1", [this] { return ValidateDateField(lineEdit("text1"), TodayText, CheckDateInRange); });
  onClick("command1", [this] { print(); });
  onClick("Command2", [this] { unload(); });
}

// print reads one choice from each of the three groups, so each group starts with one checked.
void STSCAD::load() {
  setChecked("Option1", true);
  setChecked("Option6", true);
  setChecked("Option2", true);
}

void STSCAD::print() {
  // No value means the dates were not accepted, and nothing is printed. From here on the checked
  // from and to are used, not the fields' text.
  const std::optional<CheckedDates> dates = checkDateRange(*this, "text1", "Text2");
  if (!dates) return;
  const DueBook book = isChecked("Option1") ? DueBook::Customers : DueBook::Suppliers;
  const bool preview = isChecked("Check1");
  if (isChecked("Option7")) {
    printDueStatement(book, text("text10"), dates->from, dates->to, preview);
    return;
  }
  // With neither Option4 nor Option5 checked the filter is All. Option3, Option6 and Option4
  // together, for example, give the unpaid due dates of the suppliers.
  const DueScheduleFilter filter = isChecked("Option4")   ? DueScheduleFilter::Unpaid
                                   : isChecked("Option5") ? DueScheduleFilter::Paid
                                                          : DueScheduleFilter::All;
  printDueSchedule(book, filter, dates->from, dates->to, preview);
}

void printDueSchedule(DueBook book, DueScheduleFilter filter, const QString& startDate, const QString& endDate,
                      bool preview) {
  // No lines come back for a cancelled report; that is not an error, and nothing is said here.
  if (const std::optional<ReportLines> lines = dueScheduleReport(book, filter, startDate, endDate))
    printReportLines(*lines, preview);
}

void printDueStatement(DueBook book, const QString& partyName, const QString& startDate, const QString& endDate,
                       bool preview) {
  // print passes the name on even when it is empty; it is the missing report that keeps a
  // statement without a name from being printed.
  if (const std::optional<ReportLines> lines = dueStatementReport(book, partyName, startDate, endDate))
    printReportLines(*lines, preview);
}

} // namespace zenfo
