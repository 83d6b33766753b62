/*
 * Runs both cancellation windows through one class, with their differences taken from a
 * CancellationWindowKind. Leaving the date field validates it and fills the list from that date
 * on. Deleting takes the record's key out of the text of the selected line, so the lines made by
 * the kind's fillList must stay readable by keyOfCancellationLine.
 */
#include "withholding/ui/withholding_cancellation_form.h"

#include "common/dates.h"
#include "common/fixed_font.h"
#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/message.h"
#include "common/ui/forms/list_lines.h"
#include "withholding/withholding_lists.h"

#include <QLineEdit>
#include <QListWidget>

namespace zenfo {

namespace {

// The form keeps only a reference to its kind, so both kinds are constants that outlive every
// window.
const CancellationWindowKind CuKind{ANNRAK::WindowName,
                                    QStringLiteral("Data       Fornitore                         Imponibile     Ritenuta "),
                                    CheckDateInRange, FillCuCancellationList, DeleteCuWithholding, true};
const CancellationWindowKind OldKind{ANNRA::WindowName,
                                     QStringLiteral(" Data       Fornitore                          Ritenuta "),
                                     CheckDateInWorkYear, fillOldCancellationList, deleteOldWithholding, false};

FormSpec cancellationSpec(const CancellationWindowKind& kind) {
  FormSpec spec;
  spec.name = QString::fromLatin1(kind.name);
  spec.caption = QStringLiteral("Annullamento registrazione ritenuta d'acconto");
  spec.width = 10320;
  spec.height = 5640;
  spec.placement = Placement::Centred;
  return spec;
}

ControlTable cancellationControls(const CancellationWindowKind& kind) {
  return {
      ctl::label("Label1", "Dalla data:", 240, 270, 1095, 255),
      ctl::date("text1", 1440, 240, 1215, 285).tabIndex(0),
      ctl::label("Label2", kind.heading, 240, 720, 9840, 255).font(FixedFontFamily, 9),
      ctl::list("List1", 240, 1020, 9840, 3615).font(FixedFontFamily, 9).tabIndex(1),
      ctl::button("command1", "&Elimina", 2880, 4920, 1455, 375).tabIndex(2),
      ctl::button("Command2", "&Annulla", 5880, 4920, 1455, 375).tabIndex(3),
  };
}

} // namespace

WithholdingCancellationForm::WithholdingCancellationForm(const CancellationWindowKind& kind)
    : Form(cancellationSpec(kind), cancellationControls(kind)), kind_(kind) {
  onLeave("text1", [this] { return leaveDate(); });
  onClick("command1", [this] { deleteSelected(); });
  onClick("Command2", [this] { unload(); });
}

ANNRAK::ANNRAK() : WithholdingCancellationForm(CuKind) {}
ANNRA::ANNRA() : WithholdingCancellationForm(OldKind) {}

void WithholdingCancellationForm::load() { setText("text1", YearStartText); }

// Serves both as the leave handler and as the refill after a deletion. A date that is refused
// leaves the list as it was.
LeaveResult WithholdingCancellationForm::leaveDate() {
  const LeaveResult checked = ValidateDateField(lineEdit("text1"), TodayText, kind_.checkDate);
  if (checked == LeaveResult::Accept) fillList();
  return checked;
}

void WithholdingCancellationForm::fillList() {
  Hourglass busy;
  auto* list = control<QListWidget>("List1");
  list->clear();
  showListLines(list, kind_.fillList(DateToKey(lineEdit("text1")->displayText())));
}

void WithholdingCancellationForm::deleteSelected() {
  auto* list = control<QListWidget>("List1");
  QListWidgetItem* item = list->currentItem();
  // The current item of a list can be unselected, and then there is nothing to delete.
  if (!item || !item->isSelected()) return;
  if (ShowMessage(QStringLiteral("Cancellare la registrazione selezionata?"), 292, QStringLiteral("Attenzione")) != 6)
    return;
  // The key is copied out before any change to the list, since refilling destroys the item it
  // comes from.
  const Outcome outcome = kind_.deleteRecord(keyOfCancellationLine(item->text()));
  if (!outcome.done()) return;  // a record already gone, or a failure reported where it happened
  if (kind_.refillAfterDeletion) {
    // The refill clears the list and so deletes `item`, which must not be used after this call.
    // The focus moves to Command2 only if the date was accepted again.
    if (leaveDate() == LeaveResult::Accept) setFocusTo("Command2");
  } else {
    // takeItem removes the line from the list and hands its ownership to the caller, so it has to
    // be deleted here.
    delete list->takeItem(list->row(item));
  }
}

} // namespace zenfo
