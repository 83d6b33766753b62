#include "journals/ui/mcfv.h"

namespace zenfo {

namespace {

JournalWindowSpec mcfvSpec() {
  JournalWindowSpec spec;
  spec.name = QString::fromLatin1(mcfv::WindowName);
  spec.caption = QStringLiteral("Registrazione fattura vendita");
  spec.sectionalCaption = QStringLiteral("Registra in registro sezionale separato ");
  spec.profile = &salesInvoiceProfile();
  return spec;
}

} // namespace

mcfv::mcfv() : JournalWindow(mcfvSpec()) {
  onClick("command1", [this] { registerInvoice(); });
  onClick("Command2", [this] { unload(); });
}

void mcfv::registerInvoice() {
  JournalRegistration done;
  if (!settleRegistration(RegisterSalesInvoice(typedEntry(), done), done)) return;
  endRegistration(done, 2, false);
}

} // namespace zenfo
