#include "journals/ui/MCFA.h"

namespace zenfo {

namespace {

JournalWindowSpec mcfaSpec() {
  JournalWindowSpec spec;
  spec.name = QString::fromLatin1(MCFA::WindowName);
  spec.caption = QStringLiteral("Registrazione fattura acquisto");
  spec.profile = &purchaseInvoiceProfile();
  return spec;
}

} // namespace

MCFA::MCFA() : JournalWindow(mcfaSpec()) {
  onClick("command1", [this] { registerInvoice(); });
  onClick("Command2", [this] { unload(); });
}

void MCFA::registerInvoice() {
  JournalRegistration done;
  if (!settleRegistration(registerPurchaseInvoice(typedEntry(), done), done)) return;
  endRegistration(done, 1, true);
}

} // namespace zenfo
