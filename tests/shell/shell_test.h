// The shell's test fixture: the main window shown, the shell's hooks recording what they were
// asked, the parameters under the test's control, and test windows that stand in for the
// program's windows under their names, registered as their subsystems register them.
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
  // The stand-ins the shell's tests open: a few commands of each kind (guarded, handing over
  // values, choosing between windows, under the hourglass, plain child and modal windows) and
  // the notes parameters opened by name.
  void registerStandIns();

  // Opens `window` through the command `key` and returns it (nullptr when it did not open).
  Form* openByCommand(const QString& key, const QString& window);
  static QMdiSubWindow* subWindowOf(Form* form);

  std::unique_ptr<MDIForm1> main;
  ParamRecord parameters;   // what the shell reads as the live parameter record
  QStringList hookCalls;    // "close year files", "shut down", "end", in order
};

} // namespace zenfo::test
