// The commands that open only when no other window is open, driven through the program's own
// menu dispatch and registry: each refuses with its text while a child window is open, shown or
// minimised, and opens once it is closed.
#include "app/program_hooks.h"
#include "app/register_all_windows.h"
#include "shell/ui/dispatch.h"
#include "startup_fixture.h"

#include <QMdiSubWindow>

namespace zenfo::test {
namespace {

class GuardedCommandsTest : public StartupTest {};

TEST_F(GuardedCommandsTest, EachWaitsForEveryOtherWindowToClose) {
  install();
  installProgramHooks();
  ASSERT_EQ(load(), LoadOutcome::Running);
  registerAllWindows();
  chooseModelCompany();
  const QString everyWindow = "Tutte le finestre devono essere chiuse";
  const QString beforeTheOperation = everyWindow + " prima di effettuare l'operazione richiesta";
  const struct {
    const char* command;
    const char* window;
    QString refusal;
  } cases[] = {
      {"e14", "varsi", beforeTheOperation},  // the VAT balances override
      {"sc4", "ANNBENE", beforeTheOperation}, // an asset's cancellation
      {"kfj5", "ANNRAK", everyWindow},        // a withholding registration's cancellation
      {"sc16", "ANNRA", beforeTheOperation},  // the same, in the earlier edition
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    for (const bool minimised : {false, true}) {
      SCOPED_TRACE(minimised ? "minimised" : "shown");
      DispatchMenuCommand("e8");
      processEvents();
      Form* other = findOpenWindow("VIVA");
      ASSERT_NE(other, nullptr);
      if (minimised) {
        QWidget* frame = other;
        while (frame && !qobject_cast<QMdiSubWindow*>(frame)) frame = frame->parentWidget();
        ASSERT_NE(frame, nullptr);
        frame->showMinimized();
      }
      processEvents();
      messages.clear();
      const QStringList shownBefore = modals.seen();
      DispatchMenuCommand(c.command);
      processEvents();
      EXPECT_EQ(messages.beeps(), 1);
      EXPECT_EQ(messages.prompts(), QStringList{c.refusal});
      EXPECT_EQ(modals.seen(), shownBefore);
      EXPECT_EQ(findOpenWindow(c.window), nullptr);
      other->unload();
      processEvents();
    }
    messages.clear();
    modals.expect(c.window, [](Form& shown) { shown.unload(); });
    DispatchMenuCommand(c.command);
    processEvents();
    EXPECT_TRUE(modals.allUsed());
  }
}

} // namespace
} // namespace zenfo::test
