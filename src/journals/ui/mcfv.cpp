/*
 * Three sales entry windows run on one registration path and differ only in their
 * JournalWindowSpec. The two variants start from mcfvSpec() and change what they need.
 */
#include "journals/ui/mcfv.h"

namespace zenfo {

namespace {

JournalWindowSpec mcfvSpec() {
  JournalWindowSpec spec;
  spec.name = QString::fromLatin1(mcfv::WindowName);
  spec.caption = QStringLiteral("Registrazione fattura vendita");
  spec.sectionalCaption = QStringLiteral("Registra in registro sezionale separato ");
  // The spec keeps only a pointer, so the profile must outlive the window.
  spec.profile = &salesInvoiceProfile();
  return spec;
}

JournalWindowSpec mccvSpec() {
  JournalWindowSpec spec = mcfvSpec();
  spec.name = QString::fromLatin1(mccv::WindowName);
  spec.caption = QStringLiteral("Registrazione nota credito cliente");
  return spec.asCreditNote();
}

JournalWindowSpec mcfvwSpec() {
  JournalWindowSpec spec = mcfvSpec();
  spec.name = QString::fromLatin1(mcfvw::WindowName);
  spec.caption = QStringLiteral("Registrazione fattura vendita senza indicazione del conto");
  // An empty caption makes hasSectionalRegister() false, so Check15 is not consulted.
  spec.sectionalCaption.clear();
  spec.profile = &salesWithoutAccountsProfile();
  spec.lockedAmounts = true;
  return spec;
}

} // namespace

mcfv::mcfv() : mcfv(mcfvSpec()) {}

mcfvw::mcfvw() : mcfv(mcfvwSpec()) {}

mccv::mccv() : mcfv(mccvSpec()) {}

mcfv::mcfv(const JournalWindowSpec& spec) : JournalWindow(spec) {
  onClick("command1", [this] { registerInvoice(); });
  onClick("Command2", [this] { unload(); });
}

void mcfv::registerInvoice() {
  JournalRegistration done;
  // settleRegistration takes done by reference, so it sees what registerJournalDocument filled in,
  // whichever argument is evaluated first.
  if (!settleRegistration(registerJournalDocument(profile(), typedEntry(), done), done)) return;
  // 2 selects sales images, and false offers the image after the window is cleared.
  endRegistration(done, 2, false);
}

} // namespace zenfo
