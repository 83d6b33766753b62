#include "journals/ui/MCFAW.h"

namespace zenfo {

namespace {

JournalWindowSpec mcfawSpec() {
  JournalWindowSpec spec;
  spec.name = QString::fromLatin1(MCFAW::WindowName);
  spec.caption = QStringLiteral("Registrazione fattura acquisto senza indicazione del conto ");
  spec.profile = &purchaseWithoutAccountsProfile();
  return spec;
}

} // namespace

MCFAW::MCFAW() : MCFAW(mcfawSpec()) {}

MCFAW::MCFAW(const JournalWindowSpec& spec) : JournalWindow(spec) {
  onClick("command1", [this] { registerInvoice(); });
  onClick("Command2", [this] { unload(); });
}

void MCFAW::registerInvoice() {
  JournalRegistration done;
  if (!settleRegistration(registerJournalDocument(profile(), typedEntry(), done), done)) return;
  endRegistration(done, 1, false);
}

} // namespace zenfo
