#include "journals/ui/mcfv2.h"

#include "common/ui/forms/outcome_presenter.h"
#include "common/globals.h"

namespace zenfo {

namespace {

JournalWindowSpec mcfv2Spec() {
  JournalWindowSpec spec;
  spec.name = QString::fromLatin1(mcfv2::WindowName);
  spec.caption = QStringLiteral("Revisione fattura vendita");
  spec.sectionalCaption = QStringLiteral("Registra in registro sezionale separato");
  spec.profile = &salesInvoiceProfile();
  spec.secondButton = QStringLiteral("&Elimina");
  spec.revision = true;
  return spec;
}

JournalWindowSpec mccv2Spec() {
  JournalWindowSpec spec = mcfv2Spec();
  spec.name = QString::fromLatin1(mccv2::WindowName);
  spec.caption = QStringLiteral("Revisione nota credito cliente");
  return spec.asCreditNote();
}

JournalWindowSpec mcfv2wSpec() {
  JournalWindowSpec spec = mcfv2Spec();
  spec.name = QString::fromLatin1(mcfv2w::WindowName);
  spec.caption = QStringLiteral("Revisione fattura vendita senza indicazione del conto");
  spec.sectionalCaption.clear();
  spec.profile = &salesWithoutAccountsProfile();
  return spec;
}

} // namespace

mcfv2::mcfv2() : mcfv2(mcfv2Spec()) {}

mcfv2w::mcfv2w() : mcfv2(mcfv2wSpec()) {}

mccv2::mccv2() : mcfv2(mccv2Spec()) {}

mcfv2::mcfv2(const JournalWindowSpec& spec) : JournalWindow(spec) {
  onClick("command1", [this] { registerAgain(); });
  onClick("Command2", [this] { deleteInvoice(); });
}

void mcfv2::load() {
  JournalWindow::load();
  loaded_ = LoadRegistrationForRevision(profile(), LookupText);
  if (const std::optional<Outcome> blocked = revisionBlocked(loaded_)) {
    presentOutcome(*this, *blocked);
    return;
  }
  setOwnRegistration(loaded_.registrationNumber);
  showEntry(loaded_.entry);
}

void mcfv2::registerAgain() {
  JournalRegistration done;
  if (settleRegistration(reviseRegistration(profile(), loaded_, typedEntry(), done), done)) unload();
}

void mcfv2::deleteInvoice() {
  const Outcome outcome = deleteRegistration(loaded_);
  if (outcome.done()) {
    unload();
    return;
  }
  presentOutcome(*this, outcome);
}

} // namespace zenfo
