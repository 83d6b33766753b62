/*
 * Registers daily receipts in a loop: command1 passes the typed entry to registerReceipts and, on
 * success, clears the lines and returns the focus to text1.
 */
#include "journals/ui/mcco.h"

#include "common/ui/forms/outcome_presenter.h"
#include "journals/receipts_registration.h"

namespace zenfo {

mcco::mcco() : ReceiptsWindow(QString::fromLatin1(WindowName), QStringLiteral("Registrazione corrispettivo"), false) {
  onClick("command1", [this] { registerReceiptsEntry(); });
  onClick("Command2", [this] { unload(); });
}

void mcco::load() {
  ReceiptsWindow::load();
  setText("Text4", ReceiptsDescription);
}

void mcco::registerReceiptsEntry() {
  JournalRegistration done;
  const Outcome outcome = registerReceipts(typedEntry(), done);
  if (!outcome.done()) {
    presentOutcome(*this, outcome);
    // Returning before clearLines() keeps the typed lines for correction.
    return;
  }
  clearLines();
  setFocusTo("text1");
}

} // namespace zenfo
