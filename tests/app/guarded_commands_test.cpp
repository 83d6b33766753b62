// The menu "Iva" over the program's own registry: the balance override opens only when no other
// window is open.
#include "app/program_hooks.h"
#include "app/register_all_windows.h"
#include "shell/ui/dispatch.h"
#include "startup_fixture.h"

namespace zenfo::test {
namespace {

class SettlementCommandsTest : public StartupTest {};

TEST_F(SettlementCommandsTest, TheBalanceOverrideWaitsForEveryOtherWindowToClose) {
  install();
  installProgramHooks();
  ASSERT_EQ(load(), LoadOutcome::Running);
  registerAllWindows();
  chooseModelCompany();
  DispatchMenuCommand("e8");
  ProcessEvents();
  ASSERT_NE(findOpenWindow("VIVA"), nullptr);
  messages.clear();
  DispatchMenuCommand("e14");
  ProcessEvents();
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_EQ(messages.prompts(),
            QStringList{"Tutte le finestre devono essere chiuse prima di effettuare l'operazione richiesta"});
  EXPECT_TRUE(modals.seen().isEmpty());

  findOpenWindow("VIVA")->unload();
  ProcessEvents();
  modals.expect("varsi", [](Form& shown) { shown.unload(); });
  DispatchMenuCommand("e14");
  ProcessEvents();
  EXPECT_TRUE(modals.allUsed());
}

} // namespace
} // namespace zenfo::test
