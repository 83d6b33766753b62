#include "journals/ui/mcyy2.h"

#include "common/ui/forms/outcome_presenter.h"
#include "common/globals.h"

namespace zenfo {

mcyy2::mcyy2()
    : OutOfVatWindow(QString::fromLatin1(WindowName),
                     QStringLiteral("Revisione importi non soggetti a registrazione iva"), true) {
  onClick("command1", [this] { registerAgain(); });
  onClick("Command2", [this] { deleteAmount(); });
}

void mcyy2::load() {
  // A number nothing carries opens blank on the journal handed over, and deletes nothing.
  loaded_ = loadOutOfVatAmount(outOfVatJournalOfCode(ExchangeCode), LookupText);
  if (loaded_.unread) {
    presentOutcome(*this, Outcome::failure().closing());  // reported where the read failed
    return;
  }
  if (loaded_.found())
    showEntry(loaded_.entry);
  else
    showJournal(loaded_.journal);
}

void mcyy2::registerAgain() {
  const Outcome outcome = RegisterOutOfVatAmount(typedEntry(), &loaded_);
  if (outcome.done()) {
    unload();
    return;
  }
  presentOutcome(*this, outcome);
}

void mcyy2::deleteAmount() {
  const Outcome outcome = deleteOutOfVatAmount(loaded_);
  if (outcome.done()) {
    unload();
    return;
  }
  presentOutcome(*this, outcome);
}

} // namespace zenfo
