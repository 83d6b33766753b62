/*
 * Takes the name of a chart record and leads it through the checks to the confirmation. The name
 * is checked after a look-up and on leaving the field, then once more, by checkAccountDeletable,
 * when the delete button is pressed. Only a done outcome there opens anpc1.
 */
#include "masterdata/ui/anpc.h"

#include "common/ui/forms/forms.h"
#include "masterdata/account_deletion.h"
#include "masterdata/ui/account_name_field.h"
#include "masterdata/ui/anpc1.h"
#include "common/ui/forms/outcome_presenter.h"

namespace zenfo {

namespace {

FormSpec anpcSpec() {
  FormSpec spec;
  spec.name = anpc::WindowName;
  spec.caption = QStringLiteral("Annullamento voce del piano dei conti");
  spec.width = 5760;
  spec.height = 1800;
  spec.placement = Placement::Centred;
  return spec;
}

ControlTable anpcControls() {
  return {
      ctl::text("text1", 240, 360, 5295, 285).maxLength(30).tabIndex(0).spokenName(QStringLiteral("Voce da annullare")),
      ctl::button("command1", "&Elimina", 1080, 1080, 1455, 375).tabIndex(1),
      ctl::button("Command2", "&Annulla", 3120, 1080, 1455, 375).tabIndex(2),
  };
}

} // namespace

anpc::anpc() : Form(anpcSpec(), anpcControls()) {
  useAccountNameField(*this, "text1", AccountNameKinds::AllKinds, [this](const QString& name) { check(name); });
  onKeyPress("text1", [this](KeyEvent& key) {
    // Character 27 is Escape; it is consumed before the window closes.
    if (key.text == QString(QChar(27))) {
      key.consumed = true;
      unload();
    }
  });
  onLeave("text1", [this] {
    const QString name = text("text1");
    // An empty name may be left, so the operator can reach the buttons without naming a record.
    return name.isEmpty() ? LeaveResult::Accept : check(name);
  });
  onClick("command1", [this] { deleteNamed(); });
  onClick("Command2", [this] { unload(); });
}

// Every outcome but done is presented and keeps the focus on the field. The look-up calls this for
// the message alone and ignores the result.
LeaveResult anpc::check(const QString& name) {
  const Outcome outcome = checkAccountToDelete(name);
  if (outcome.done()) return LeaveResult::Accept;
  presentOutcome(*this, outcome);
  return LeaveResult::KeepFocus;
}

// With no name the delete button just closes the window. A refusal without a text and a failure
// present nothing here, and the window stays open.
void anpc::deleteNamed() {
  const QString name = text("text1");
  if (name.isEmpty()) {
    unload();
    return;
  }
  const Outcome outcome = checkAccountDeletable(name);
  if (outcome.kind == Outcome::Refused && !outcome.message.isEmpty()) presentOutcome(*this, outcome);
  if (!outcome.done()) return;
  showModal(new anpc1(name));
  unload();
}

} // namespace zenfo
