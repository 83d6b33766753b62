/*
 * Revises one registered receipt. load() fills loaded_ from the number in LookupText, and both
 * buttons work on that record, closing the window on success and presenting the outcome otherwise.
 */
#include "journals/ui/mcco2.h"

#include "common/ui/forms/outcome_presenter.h"
#include "common/globals.h"

namespace zenfo {

mcco2::mcco2() : ReceiptsWindow(QString::fromLatin1(WindowName), QStringLiteral("Revisione corrispettivo"), true) {
  onClick("command1", [this] { registerAgain(); });
  onClick("Command2", [this] { deleteReceiptsEntry(); });
}

void mcco2::load() {
  ReceiptsWindow::load();
  loaded_ = loadReceiptsForRevision(LookupText);
  // Tested before found(), so a failed read is not presented as a registration changed elsewhere.
  if (loaded_.unread) {
    presentOutcome(*this, Outcome::failure().closing());  // reported where the read failed
    return;
  }
  if (!loaded_.found()) {
    presentOutcome(*this, Outcome::refusal(ChangedElsewhereMessage, QStringLiteral("Errore")).closing());
    return;
  }
  showEntry(loaded_.entry);
}

void mcco2::registerAgain() {
  JournalRegistration done;
  // Passing loaded_ ties this call to the registration being revised; mcco passes none.
  const Outcome outcome = registerReceipts(typedEntry(), done, &loaded_);
  if (outcome.done()) {
    unload();
    return;
  }
  presentOutcome(*this, outcome);
}

void mcco2::deleteReceiptsEntry() {
  const Outcome outcome = deleteReceipts(loaded_);
  if (outcome.done()) {
    unload();
    return;
  }
  presentOutcome(*this, outcome);
}

} // namespace zenfo
