// The party windows' tests: the masterdata fixture with the windows opened by their menu keys,
// and the stored party read back.
#pragma once

#include "masterdata_fixture.h"

#include "common/ui/forms/form.h"

#include <optional>

namespace zenfo::test {

class PartyTest : public MasterdataTest {
 protected:
  // Runs the menu key ("g2", "h3" ...) and returns the window it opened.
  static Form* openByKey(const QString& key, const QString& window);
  // Types into a field and leaves it with Tab, as the operator does.
  static void typeAndLeave(Form& w, const QString& field, const QString& text);
  // The party stored under that name, nothing when there is none.
  [[nodiscard]] static std::optional<AccountRecord> partyNamed(const QString& name);
};

} // namespace zenfo::test
