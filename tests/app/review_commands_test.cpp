// The menu "Registrazioni" over the program's own registry: the listing opens beside any window,
// the review only when no other window is open.
#include "app/program_hooks.h"
#include "app/register_all_windows.h"
#include "shell/ui/dispatch.h"
#include "startup_fixture.h"

namespace zenfo::test {
namespace {

class ReviewCommandsTest : public StartupTest {};

TEST_F(ReviewCommandsTest, TheReviewWaitsForEveryOtherWindowToCloseWhileTheListingOpensAnyTime) {
  install();
  installProgramHooks();
  ASSERT_EQ(load(), LoadOutcome::Running);
  registerAllWindows();
  chooseModelCompany();
  DispatchMenuCommand("b8a");
  processEvents();
  ASSERT_NE(findOpenWindow("VISREG"), nullptr);
  messages.clear();
  DispatchMenuCommand("b9");
  processEvents();
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_EQ(messages.prompts(),
            QStringList{"Tutte le finestre devono essere chiuse prima di effettuare l'operazione richiesta"});
  EXPECT_TRUE(modals.seen().isEmpty());

  findOpenWindow("VISREG")->unload();
  processEvents();
  modals.expect("ANN", [](Form& shown) {
    EXPECT_TRUE(shown.isChecked("Option1"));
    shown.unload();
  });
  DispatchMenuCommand("b9");
  processEvents();
  EXPECT_TRUE(modals.allUsed());
}

} // namespace
} // namespace zenfo::test
