/*
 * Shows the due dates of one kind from a start date on, without any way to change them. The option
 * chosen sets the heading and the kind to read; choosing one empties both the list and the start
 * date, so new lines come only once a date has been entered and left. FillScheduleList turns that
 * date into a key, collects the lines from scheduleDueDates and shows them together.
 */
#include "duedates/ui/VISSCA.h"

#include "common/dates.h"
#include "common/fixed_font.h"
#include "common/ui/forms/date_field.h"
#include "common/ui/forms/forms.h"
#include "common/ui/forms/list_lines.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "duedates/due_date_lines.h"

#include <QListWidget>

namespace zenfo {

namespace {

// The most lines counted after the one found at the start date.
constexpr int MaxCountedLines = 500;

// The heading label and the list use the same fixed font and size, so the spaces in these texts
// place the column titles.
const QString VisscaOpeningHeading =
    QStringLiteral(" N. fatt.         Data fatt.   Cliente                             Importo  Scadenza  ");
const QString VisscaCustomerHeading =
    QStringLiteral("N. fatt.         Data fatt. Cliente                             Importo  Scadenza  ");
const QString VisscaSupplierHeading =
    QStringLiteral("N. fatt.         Data fatt. Fornitore                           Importo  Scadenza  ");

FormSpec visscaSpec() {
  FormSpec spec;
  spec.name = VISSCA::WindowName;
  spec.caption = QStringLiteral("Scadenzario");
  spec.width = 10800;
  spec.height = 6300;
  return spec;
}

// The date is first in the tab order and the list second: leaving the date with Tab fills the list
// and moves on to it.
ControlTable visscaControls() {
  return {
      ctl::frame("Frame1", "", 240, 60, 7680, 615),
      ctl::option("Option1", "Clienti rimesse dirette", 120, 240, 2500, 255).in("Frame1").tabIndex(2),
      ctl::option("Option2", "Clienti ricevute bancarie", 2700, 240, 2700, 255).in("Frame1").tabIndex(3),
      ctl::option("Option3", "Fornitori", 5520, 240, 1500, 255).in("Frame1").tabIndex(4),
      ctl::label("Label1", "Dalla scadenza:", 8040, 120, 1455, 255),
      ctl::date("text1", 8040, 390, 1335, 285).tabIndex(0),
      ctl::label("Label2", VisscaOpeningHeading, 240, 840, 10320, 255).font(FixedFontFamily, 8),
      ctl::list("List1", 240, 1140, 10320, 4935).font(FixedFontFamily, 8).tabIndex(1),
  };
}

} // namespace

VISSCA::VISSCA() : Form(visscaSpec(), visscaControls()) {
  for (const char* name : {"Option1", "Option2", "Option3", "text1", "List1"})
    onKeyDown(name, [this](KeyEvent& key) {
      if (key.key != Qt::Key_Escape) return;
      key.consumed = true;
      unload();
    });
  for (const char* option : {"Option1", "Option2", "Option3"})
    onClick(option, [this, option] {
      // A click that leaves the option unchecked must not wipe the list and the date.
      if (!isChecked(option)) return;
      // option is a plain character pointer; wrapped in QLatin1String it is compared by its
      // characters, not its address. Both customer options share one heading.
      setText("Label2", QLatin1String(option) == QLatin1String("Option3") ? VisscaSupplierHeading : VisscaCustomerHeading);
      ClearScheduleList();
    });
  onGotFocus("text1", [this] { PresetDateField(lineEdit("text1")); });
  // The list only reads: it is filled from what was typed even when the date is refused.
  onLeave("text1", [this] {
    // The check runs before the filling, so FillScheduleList reads the field as the check left it.
    const LeaveResult result = ValidateDateField(lineEdit("text1"), TodayText, CheckDateInRange);
    // Getting the focus does not empty this list, so the lines of the earlier date are cleared
    // here.
    control<QListWidget>("List1")->clear();
    FillScheduleList();
    return result;
  });
}

void VISSCA::load() {
  setChecked("Option1", true);
  // Follows the check of Option1, whose click handler would set the customer heading.
  setText("Label2", VisscaOpeningHeading);
}

// The start date is emptied too, so the new kind is not read until a date is entered again.
void VISSCA::ClearScheduleList() {
  control<QListWidget>("List1")->clear();
  setText("text1", QString());
}

void VISSCA::FillScheduleList() {
  const Hourglass hourglass;
  // Suppliers are tested first, then bank receipts; with neither checked, the direct remittances
  // of customers are read.
  const ScheduleKind kind = isChecked("Option3")   ? ScheduleKind::Suppliers
                            : isChecked("Option2") ? ScheduleKind::CustomerReceipts
                                                   : ScheduleKind::CustomerRemittances;
  QStringList lines;
  // Only the text of each entry is kept: no line is acted on later, so its record is not needed.
  for (const DueListEntry& entry : scheduleDueDates(kind, DateToKey(text("text1")), MaxCountedLines)) lines << entry.line;
  showListLines(control<QListWidget>("List1"), lines);
}

} // namespace zenfo
