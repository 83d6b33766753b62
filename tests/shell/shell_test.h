// The shell's test fixture: the main window shown, the shell's hooks recording what they were
// asked, the live parameters read from ParamReadRecord as in the program (the working context
// guard puts it back), and test windows that stand in for the program's windows under their
// names, registered by the program's own registrations.
#pragma once

#include "common/ui/forms/window_commands.h"
#include "shell/ui/MDIForm1.h"
#include "shell/ui/command_table.h"
#include "shell/shell_hooks.h"
#include "support/gui_test.h"

#include <QHash>
#include <QMdiSubWindow>
#include <functional>
#include <memory>

namespace zenfo::test {

// A window of any name, with two text fields and two rich-text editors.
class TestWindow : public Form {
 public:
  explicit TestWindow(const QString& name);

  static QHash<QString, int> loads;                 // load steps run, by window name
  static std::function<void(TestWindow&)> onLoad;  // runs inside every load step

 protected:
  void load() override;
};

class ShellTest : public GuiTest {
 protected:
  ShellTest();
  ~ShellTest() override;

  // A test window registered under `key` (empty: by its name only).
  void registerWindow(const QString& key, const QString& window, OpenMode mode, WindowOptions options = {});
  // The program's own registrations, each window made as a test window of its name: the keys,
  // modes, guards, hand-overs, choices between windows and hourglasses are the real ones. Each
  // hand-over is also recorded in hookCalls as "hand-over <key>" before it runs.
  void registerStandIns();

  // Opens `window` through the command `key` and returns it (nullptr when it did not open).
  Form* openByCommand(const QString& key, const QString& window);
  static QMdiSubWindow* subWindowOf(Form* form);

  std::unique_ptr<MDIForm1> main;
  QStringList hookCalls;    // "hand-over <key>", "shut down", "end", in order
};

} // namespace zenfo::test
