/*
 * Drives the party windows as an operator would, by menu command and keystrokes, and reads stored
 * parties back by name.
 */
#include "party_fixture.h"

#include "common/ui/forms/window_commands.h"
#include "masterdata/accounts_file.h"
#include "masterdata/ui/masterdata_windows.h"
#include "support/window_driver.h"

namespace zenfo::test {

Form* PartyTest::openByKey(const QString& key, const QString& window) {
  // The windows are registered at the first key not yet known, so later calls go straight to the
  // command.
  if (!isCommandRegistered(key)) registerPartyWindows();
  if (!runWindowCommand(key)) return nullptr;
  processEvents();
  return findWindow(window);
}

void PartyTest::typeAndLeave(Form& w, const QString& field, const QString& text) {
  typeText(w, field, text);
  leaveField(w, field);
}

std::optional<AccountRecord> PartyTest::partyNamed(const QString& name) {
  const Read<AccountRecord> found = findAccountByName(name);
  if (!found) return std::nullopt;
  return found.record();
}

} // namespace zenfo::test
