// Every command of the menus over the program's own registry: each registered command opens
// its window in its mode, once, under the window's name. Commands whose window is not in the
// program yet are listed, not failed.
#include "app/program_hooks.h"
#include "app/register_all_windows.h"
#include "shell/ui/command_table.h"
#include "shell/ui/dispatch.h"
#include "startup_fixture.h"

#include <QMdiSubWindow>
#include <iostream>

namespace zenfo::test {
namespace {

class RegisteredWindowsTest : public StartupTest {
 protected:
  static int openNamed(const QString& window) {
    int count = 0;
    for (Form* form : openForms()) count += form->objectName() == window;
    return count;
  }
};

TEST_F(RegisteredWindowsTest, EveryRegisteredCommandOpensItsWindowInItsModeOnce) {
  install();
  installProgramHooks();
  ASSERT_EQ(load(), LoadOutcome::Running);
  registerAllWindows();
  main->refreshCommandStates();

  QStringList withoutWindow;
  int opened = 0;
  for (const QString& key : menuCommandKeys()) {
    SCOPED_TRACE(key.toStdString());
    const WindowRegistration* registration = chosenRegistration(key);
    if (!registration) {
      withoutWindow << key;
      continue;
    }
    const QString window = registration->window;
    const OpenMode mode = registration->mode;
    chooseModelCompany();  // again after "Scelta azienda", whose hand-over closes the year's files
    messages.clear();
    ++opened;

    if (mode == OpenMode::Modal) {
      QString name;
      bool child = true;
      modals.expect(window, [&](Form& shown) {
        name = shown.objectName();
        child = qobject_cast<QMdiSubWindow*>(shown.parentWidget()) != nullptr;
        shown.unload();
      });
      DispatchMenuCommand(key);
      processEvents();
      EXPECT_EQ(name, window);
      EXPECT_FALSE(child);
      EXPECT_EQ(openNamed(window), 0);  // closed by the time the dispatch returns
      EXPECT_TRUE(modals.allUsed());
    } else {
      DispatchMenuCommand(key);
      processEvents();
      Form* shown = findOpenWindow(window);
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(shown->objectName(), window);
      auto* sub = qobject_cast<QMdiSubWindow*>(shown->parentWidget());
      ASSERT_NE(sub, nullptr);
      EXPECT_EQ(sub->mdiArea(), main->mdiArea());
      DispatchMenuCommand(key);  // a second time only brings it back
      processEvents();
      EXPECT_EQ(findOpenWindow(window), shown);
      EXPECT_EQ(openNamed(window), 1);
      shown->unload();
      processEvents();
    }
    EXPECT_EQ(messages.beeps(), 0);
  }

  EXPECT_GT(opened, 0);
  EXPECT_EQ(opened + withoutWindow.size(), menuCommandKeys().size());
  std::cout << "Commands with no window yet (" << withoutWindow.size() << "): "
            << withoutWindow.join(QLatin1Char(' ')).toStdString() << std::endl;
}

} // namespace
} // namespace zenfo::test
