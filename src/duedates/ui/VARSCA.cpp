/*
 * Lists the due dates of one book from a start date on and lets the user change or delete the
 * chosen one. Leaving the start date fills the list; a click copies the line's amount and date
 * into the two fields below; the buttons take the record's key from the line's text and pass it to
 * rewriteDueDate or removeDueDate. Changing the book or returning to the start date empties list
 * and fields together, so that no line of one book stays under the other.
 */
#include "duedates/ui/VARSCA.h"

#include "common/dates.h"
#include "common/fixed_font.h"
#include "common/ui/forms/date_field.h"
#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/forms.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/message.h"
#include "duedates/due_date_change.h"
#include "duedates/due_date_lines.h"

#include <QListWidget>

namespace zenfo {

namespace {

// The most lines one fill lists after the due date found on the start day itself: a thousand.
constexpr int MaxFollowingDueDates = 1000;

// Label2 and List1 share the fixed font at size 8, so the spaces in these headings are column
// positions and have to follow the layout of the listed lines.
const QString OpeningHeading =
    QStringLiteral(" N. fatt.         Data fatt.   Cliente                             Importo  Scadenza   Data pag.");
const QString CustomerHeading =
    QStringLiteral(" N. fatt.         Data fatt. Cliente                             Importo  Scadenza   Data pag.");
const QString SupplierHeading =
    QStringLiteral(" N. fatt.         Data fatt. Fornitore                           Importo  Scadenza   Data pag.");

// What a line stands for, kept with it: a click takes the amount and the date from the record,
// not from column positions.
constexpr int AmountRole = Qt::UserRole;
// Has to differ from AmountRole, since both values are kept on the same item.
constexpr int DueDateRole = Qt::UserRole + 1;

FormSpec varscaSpec() {
  FormSpec spec;
  spec.name = VARSCA::WindowName;
  spec.caption = QStringLiteral("Variazione scadenzario");
  spec.width = 12000;
  spec.height = 6900;
  spec.keypadDecimalAsComma = true;
  return spec;
}

// The tab order follows the work, not the layout: start date, list, amount, date and the change
// button are 0 to 4, and the book options come after them.
ControlTable varscaControls() {
  return {
      ctl::frame("Frame1", "", 240, 60, 3240, 615),
      ctl::option("Option1", "Clienti", 120, 240, 1300, 255).in("Frame1").tabIndex(5),
      ctl::option("Option3", "Fornitori", 1560, 240, 1500, 255).in("Frame1").tabIndex(6),
      ctl::label("Label1", "Dalla scadenza:", 3720, 300, 1455, 255),
      ctl::date("text1", 5280, 240, 1335, 285).tabIndex(0),
      ctl::label("Label2", OpeningHeading, 240, 840, 11520, 255).font(FixedFontFamily, 8),
      ctl::list("List1", 240, 1140, 11520, 4155).font(FixedFontFamily, 8).tabIndex(1),
      ctl::label("Label3", "Importo:", 240, 5580, 975, 255),
      ctl::amount("Text2", 1320, 5520, 1815, 285).integerDigits(6).tabIndex(2),
      ctl::label("Label4", "Scadenza:", 3360, 5580, 975, 255),
      ctl::date("text3", 4440, 5520, 1335, 285).tabIndex(3),
      ctl::button("command1", "&Varia", 6240, 6240, 1455, 375).tabIndex(4),
      ctl::button("Command2", "&Elimina", 7920, 6240, 1455, 375).tabIndex(7),
      ctl::button("command3", "&Annulla", 9600, 6240, 1455, 375).tabIndex(8),
  };
}

} // namespace

VARSCA::VARSCA() : Form(varscaSpec(), varscaControls()) {
  // Escape is handled control by control, so a new control that can take the focus needs its name
  // in this list too.
  for (const char* name : {"Option1", "Option3", "text1", "List1", "Text2", "text3", "command1", "Command2", "command3"})
    onKeyDown(name, [this](KeyEvent& key) {
      if (key.key != Qt::Key_Escape) return;
      key.consumed = true;
      unload();
    });
  onClick("Option1", [this] {
    setText("Label2", CustomerHeading);
    ResetDueDateList();
  });
  onClick("Option3", [this] {
    setText("Label2", SupplierHeading);
    ResetDueDateList();
  });
  // Emptying the list here is what lets the leave handler fill it without doubling its lines.
  onGotFocus("text1", [this] {
    ResetDueDateList();
    PresetDateField(lineEdit("text1"));
  });
  // The list only reads: it is filled from what was typed even when the date is refused.
  onLeave("text1", [this] {
    const LeaveResult result = ValidateDateField(lineEdit("text1"), TodayText, CheckDateInRange);
    fillList();
    return result;
  });
  onLeave("text3", [this] { return ValidateDateField(lineEdit("text3"), QString(), CheckDateInRange); });
  onClick("List1", [this] { showChosen(); });
  onClick("command1", [this] { ChangeDueDate(); });
  onClick("Command2", [this] { DeleteDueDate(); });
  onClick("command3", [this] { unload(); });
}

void VARSCA::load() {
  setChecked("Option1", true);
  // Comes after the option is checked, so the opening heading stands even if checking it runs the
  // click handler.
  setText("Label2", OpeningHeading);
}

// Anything but Option3 counts as customers, also when neither option is checked.
DueBook VARSCA::book() const { return isChecked("Option3") ? DueBook::Suppliers : DueBook::Customers; }

// The two fields go with the list: they would otherwise show the amount and date of a line that is
// no longer there.
void VARSCA::ResetDueDateList() {
  control<QListWidget>("List1")->clear();
  binding::clearAmount(*this, "Text2");
  setText("text3", QString());
}

// Only appends, so the list must be empty on entry. The focus handler of text1 and ChangeDueDate
// see to that through ResetDueDateList; without it each entry would be listed twice.
void VARSCA::fillList() {
  const Hourglass hourglass;
  const std::vector<DueListEntry> entries = dueDatesForChange(book(), DateToKey(text("text1")), MaxFollowingDueDates);
  auto* list = control<QListWidget>("List1");
  for (const DueListEntry& entry : entries) {
    // Created with the list as its parent, the item is appended to it and owned by it.
    auto* item = new QListWidgetItem(entry.line, list);
    // Kept as whole Currency units rather than a double, so that showChosen gets back the exact
    // amount through fromUnits.
    item->setData(AmountRole, QVariant::fromValue(Currency::fromDouble(entry.record.DueAmount).units()));
    item->setData(DueDateRole, DigitsToDate(KeyToDigits(entry.record.DueDate)));
  }
}

void VARSCA::showChosen() {
  const QListWidgetItem* item = control<QListWidget>("List1")->currentItem();
  // A list can have a current item that is not selected, so both are checked before the line
  // counts as chosen.
  if (!item || !item->isSelected()) return;
  binding::showAmount(*this, "Text2", Currency::fromUnits(item->data(AmountRole).toLongLong()));
  setText("text3", item->data(DueDateRole).toString());
}

void VARSCA::ChangeDueDate() {
  const QListWidgetItem* item = control<QListWidget>("List1")->currentItem();
  if (!item || !item->isSelected()) {
    beep();
    return;
  }
  // The key comes from the line's text and names the record as it was listed; the amount and date
  // are the new values. The text of a listed line therefore has to keep the form dueListLineKey
  // reads.
  const Outcome outcome =
      rewriteDueDate({book(), dueListLineKey(item->text()), binding::readAmount(*this, "Text2"), text("text3")});
  if (!outcome.done()) presentOutcome(*this, outcome);
  // A field refused keeps what was typed; otherwise the list shows the book as it is now.
  if (outcome.refused() && !outcome.focus.isEmpty()) return;
  // Reached after a change, a failure, or a refusal that names no field. Clearing the list deletes
  // its items, so item must not be used from here on.
  ResetDueDateList();
  fillList();
}

void VARSCA::DeleteDueDate() {
  auto* list = control<QListWidget>("List1");
  QListWidgetItem* item = list->currentItem();
  if (!item || !item->isSelected()) {
    beep();
    return;
  }
  if (ShowMessage(QStringLiteral("Confermare l'operazione?"), 292, QString()) != AnswerYes) return;
  // The record is removed first and its line only once that is done, so a refused or failed
  // deletion leaves the line in the list.
  const Outcome outcome = removeDueDate(book(), dueListLineKey(item->text()));
  if (!outcome.done()) {
    presentOutcome(*this, outcome);
    return;
  }
  // takeItem hands the item back without deleting it, hence the delete. The other lines stay as
  // they were read.
  delete list->takeItem(list->row(item));
  binding::clearAmount(*this, "Text2");
  setText("text3", QString());
}

} // namespace zenfo
