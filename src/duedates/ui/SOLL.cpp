/*
 * Builds the window for payment reminder letters and turns its fields into one ReminderRun. load
 * fills the fields from ParamReadRecord and today's date; OK calls PrintReminderLetters, which
 * reads them back, checks the name and the cut-off date, and only then starts the run through
 * printEachReminderLetter. The letter date and the text lines travel through the letter_ bindings,
 * the other fields one by one. The run's result decides between a beep, a message and a focus
 * change, and the window stays open after it.
 */
#include "duedates/ui/SOLL.h"

#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/ui/forms/date_field.h"
#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/ui/lookups/name_fields.h"
#include "common/message.h"
#include "common/ui/report/report_printer.h"

#include <algorithm>

namespace zenfo {

namespace {

// Counts from 1, so lineField(3) is "Testo(3)"; the control table and the bindings both take the
// name from here and so cannot drift apart.
QString lineField(int i) { return QStringLiteral("Testo(%1)").arg(i); }

FormSpec sollSpec() {
  FormSpec spec;
  spec.name = SOLL::WindowName;
  spec.caption = QStringLiteral("Stampa lettera di sollecito pagamenti");
  spec.width = 9000;
  spec.height = 7200;
  spec.placement = Placement::AtTop;
  spec.keypadDecimalAsComma = true;
  return spec;
}

ControlTable sollControls() {
  ControlTable table{
      ctl::frame("Frame1", "", 240, 60, 8400, 975),
      ctl::option("Option1", "Singolo cliente:", 120, 240, 1700, 255).in("Frame1").tabIndex(0),
      ctl::text("text1", 1920, 210, 4335, 285).in("Frame1").maxLength(30).tabIndex(1),
      ctl::option("Option2", "Generale", 120, 600, 1300, 255).in("Frame1").tabIndex(2),
      ctl::label("Label1", "Scadenze fino al:", 240, 1200, 1700, 255),
      ctl::date("Text2", 2040, 1140, 1335, 285).tabIndex(3),
      ctl::label("Label2", "Data lettera:", 3600, 1200, 1300, 255),
      ctl::date("text3", 4920, 1140, 1335, 285).tabIndex(4),
      ctl::label("Label3", "Salto righe iniziali:", 240, 1620, 1900, 255),
      ctl::text("Text4", 2280, 1560, 495, 285).maxLength(2).digitsOnly().tabIndex(5),
      ctl::label("Label4", "Testo:", 240, 1980, 1300, 255),
  };
  for (int i = 1; i <= 12; ++i)
    table.push_back(ctl::text(lineField(i), 240, 2220 + (i - 1) * 330, 8400, 285).maxLength(80).tabIndex(5 + i));
  table.push_back(ctl::check("Check1", "Anteprima di stampa", 240, 6240, 2175, 255).tabIndex(18));
  table.push_back(ctl::button("command1", "OK", 4800, 6600, 1455, 375).tabIndex(19));
  table.push_back(ctl::button("Command2", "&Annulla", 6600, 6600, 1455, 375).tabIndex(20));
  return table;
}

} // namespace

SOLL::SOLL() : Form(sollSpec(), sollControls()), letter_(*this) {
  // The number of rows bound comes from the size of ReminderLetterText::lines, while the table
  // makes twelve controls: the two have to agree.
  letter_.text("text3", &ReminderLetterText::letterDate)
      .rows(&ReminderLetterText::lines, int(ReminderLetterText{}.lines.size()), [](FieldBindings<QString>& line, int i) {
        // Rows count from 0 and control names from 1, so row 0 is bound to Testo(1).
        line.text(lineField(i + 1), [](QString& text) -> QString& { return text; });
      });
  useCustomerNameField(*this, "text1");
  onClick("Option1", [this] { control("text1")->setEnabled(true); });
  // The field is disabled but not emptied: a name typed before still reaches run.customerName,
  // beside general set to true.
  onClick("Option2", [this] { control("text1")->setEnabled(false); });
  // field points to a string literal, so the handlers may keep the pointer after the loop ends.
  for (const char* field : {"Text2", "text3"}) onGotFocus(field, [this, field] { PresetDateField(lineEdit(field)); });
  onLeave("Text2", [this] { return ValidateDateField(lineEdit("Text2"), TodayText, CheckDateInRange); });
  onLeave("text3", [this] {
    // A text that hasLetterDate does not take for a date is accepted as it stands; otherwise it
    // has to pass the same range check as the cut-off.
    if (!hasLetterDate(text("text3"))) return LeaveResult::Accept;
    return ValidateDateField(lineEdit("text3"), QString(), CheckDateInRange);
  });
  onClick("command1", [this] { PrintReminderLetters(); });
  onClick("Command2", [this] { unload(); });
}

void SOLL::load() {
  setChecked("Option1", true);
  setText("Text2", TodayText);
  // Text4 is not among letter_'s bindings, so it is filled here and read in PrintReminderLetters
  // on its own.
  setText("Text4", QString::number(ParamReadRecord.ReminderSkipLines));
  ReminderLetterText letter;
  letter.letterDate = TodayText;
  // The parameters keep the lines from their index 1.
  std::copy_n(ParamReadRecord.ReminderLetterLines.begin() + 1, letter.lines.size(), letter.lines.begin());
  letter_.show(letter);
}

void SOLL::PrintReminderLetters() {
  ReminderRun run;
  run.general = isChecked("Option2");
  run.customerName = text("text1");
  run.cutOffDate = text("Text2");
  run.text = letter_.read();
  // Has to follow letter_.read(), whose result replaces the whole text, skipLines included. An
  // empty field gives 0, as toInt does for anything that is not a number.
  run.text.skipLines = text("Text4").toInt();
  run.preview = isChecked("Check1");
  if (!run.general && run.customerName.isEmpty()) {
    beep();
    return;
  }
  // The cut-off must be a real date before anything is printed or stored.
  QString cutOff = run.cutOffDate;
  // The check gets a copy, so run.cutOffDate keeps what was typed even if the check rewrites its
  // argument.
  if (!CheckDateInRange(cutOff)) {
    setFocusTo("Text2");
    return;
  }
  switch (printEachReminderLetter(run)) {
  case ReminderRunResult::NoName: beep(); return;
  case ReminderRunResult::NotACustomer:
    beep();
    setFocusTo("text1");
    return;
  case ReminderRunResult::NothingToRemind:
    ShowMessage(QStringLiteral("Non ci sono scadenze."), 64, QStringLiteral("Zenfo"));
    return;
  case ReminderRunResult::Printed:
  case ReminderRunResult::Cancelled:
  case ReminderRunResult::Unread: return;
  }
}

ReminderRunResult printEachReminderLetter(const ReminderRun& run) {
  // The lambda refers to the caller's run, so it must not be kept beyond this call.
  return remindCustomers(run, [&](const ReportLines& letter) { printReportLines(letter, run.preview); });
}

} // namespace zenfo
