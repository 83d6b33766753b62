/*
 * Leaving the date field tidies its text and fills the list from that date; the first button
 * cancels the line chosen there. The list's own text is the only link to a movement, since the key
 * is taken back out of the chosen line. After a cancellation the list is read again from the date
 * still in the field.
 */
#include "bank/ui/ANNMOVCA.h"

#include "bank/movement_list.h"
#include "bank/movements.h"
#include "common/dates.h"
#include "common/fixed_font.h"
#include "common/ui/forms/date_field.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/globals.h"
#include "common/message.h"
#include "common/ui/forms/list_lines.h"

#include <QListWidget>

namespace zenfo {

namespace {

FormSpec annmovcaSpec() {
  FormSpec spec;
  spec.name = ANNMOVCA::WindowName;
  spec.caption = QStringLiteral("Annullamento movimenti cassa");
  spec.width = 20640;
  spec.height = 6600;
  spec.placement = Placement::Centred;
  return spec;
}

ControlTable annmovcaControls() {
  return {
      ctl::label("Label1", "Dalla data:", 240, 300, 1095, 255),
      ctl::date("text1", 1440, 240, 1455, 315).tabIndex(0),
      ctl::label("Label11", movementListHeading(), 240, 780, 20160, 255).font(FixedFontFamily, 9.75),
      ctl::list("List1", 240, 1080, 20160, 4560).font(FixedFontFamily, 9.75).tabIndex(1),
      ctl::button("command1", "&Elimina", 7680, 5940, 1455, 375).tabIndex(2),
      ctl::button("Command2", "&Annulla", 11520, 5940, 1455, 375).tabIndex(3),
  };
}

} // namespace

ANNMOVCA::ANNMOVCA() : EscClosingForm(annmovcaSpec(), annmovcaControls()) {
  onGotFocus("text1", [this] { PresetDateField(lineEdit("text1")); });
  // The date only says where a list to read starts: it is not checked.
  onLeave("text1", [this] {
    // The tidied text must be in the field first, because fillList reads the date from there.
    setText("text1", dateFieldTextOnLeave(text("text1"), TodayText));
    fillList();
  });
  onClick("command1", [this] { cancelChosen(); });
  onClick("Command2", [this] { unload(); });
}

void ANNMOVCA::fillList() {
  auto* list = control<QListWidget>("List1");
  list->clear();
  showListLines(list, movementLinesFrom(DateToKey(text("text1"))));
}

void ANNMOVCA::cancelChosen() {
  if (ShowMessage(QStringLiteral("Cancellare il movimento selezionato?"), 292, QStringLiteral("Attenzione")) != AnswerYes)
    return;
  auto* list = control<QListWidget>("List1");
  const QListWidgetItem* chosen = list->currentItem();
  // In a Qt list the current item may be unselected, so both are tested. The question comes before
  // this test: a yes with no line selected ends here silently.
  if (!chosen || !chosen->isSelected()) return;
  const Outcome outcome = cancelMovement(movementKeyOfLine(chosen->text()));
  if (!outcome.done()) presentOutcome(*this, outcome);
  // After a failed write the list and the line chosen stay for another try.
  if (outcome.failed()) return;
  // Reached after a refusal too, so that a stale list is refreshed. The refill deletes the old
  // items: `chosen` must not be used after it.
  fillList();
}

} // namespace zenfo
