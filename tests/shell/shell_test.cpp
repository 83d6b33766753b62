#include "shell_test.h"

#include "app/register_all_windows.h"

#include "common/data_file_images.h"
#include "common/globals.h"
#include "shell/ui/dispatch.h"

namespace zenfo::test {

QHash<QString, int> TestWindow::loads;
std::function<void(TestWindow&)> TestWindow::onLoad;

namespace {

FormSpec specFor(const QString& name) {
  FormSpec spec;
  spec.name = name;
  spec.caption = name;
  spec.width = 5400;
  spec.height = 2400;
  return spec;
}

ControlTable controls() {
  return {
      ctl::text("text1", 240, 240, 3000, 285).tabIndex(0),
      ctl::text("text2", 240, 600, 3000, 285).tabIndex(1),
      ctl::richText("RichTextBox1", 240, 960, 4800, 600).tabIndex(2),
      ctl::richText("RichTextBox2", 240, 1680, 4800, 600).tabIndex(3),
  };
}

} // namespace

TestWindow::TestWindow(const QString& name) : Form(specFor(name), controls()) {}

void TestWindow::load() {
  // Counted before the callback runs, so onLoad already sees the current load included.
  ++loads[name()];
  if (onLoad) onLoad(*this);
}

ShellTest::ShellTest() {
  TestWindow::loads.clear();
  TestWindow::onLoad = nullptr;
  ShellHooks hooks;
  hooks.shutDown = [this] { hookCalls << QStringLiteral("shut down"); };
  hooks.endProgram = [this] { hookCalls << QStringLiteral("end"); };
  // As the program wires it: the commands that choose between windows read the record itself.
  hooks.liveParameters = []() -> const ParamRecord& { return ParamReadRecord; };
  setShellHooks(std::move(hooks));
  main = std::make_unique<MDIForm1>();
  main->show();
  activateWindow(main.get());
}

ShellTest::~ShellTest() {
  // The windows are closed while the main window still exists. onLoad is cleared because it is
  // static and could otherwise outlive test locals it captured.
  closeWindows();
  main.reset();
  TestWindow::onLoad = nullptr;
}

void ShellTest::registerWindow(const QString& key, const QString& window, OpenMode mode, WindowOptions options) {
  zenfo::registerWindow({key, window, mode, [window] { return new TestWindow(window); }, std::move(options)});
}

void ShellTest::registerStandIns() {
  registerAllWindows();
  // Loops over a copy, because replaceWindowRegistration changes the registry during the loop.
  for (WindowRegistration registration : std::vector<WindowRegistration>(registeredWindows())) {
    registration.factory = [window = registration.window] { return new TestWindow(window); };
    // The original hand-over is captured by value, so the wrapper can record the key and then
    // still run it. Registrations without one stay without one.
    if (std::function<void()> handOver = registration.options.handOver)
      registration.options.handOver = [this, key = registration.command, handOver] {
        hookCalls << QStringLiteral("hand-over ") + key;
        handOver();
      };
    replaceWindowRegistration(std::move(registration));
  }
  // The main window was created before these registrations existed, so its command states are
  // brought up to date here.
  main->refreshCommandStates();
}

Form* ShellTest::openByCommand(const QString& key, const QString& window) {
  DispatchMenuCommand(key);
  // Lets pending events run before the window is looked up by name.
  processEvents();
  return findWindow(window);
}

QMdiSubWindow* ShellTest::subWindowOf(Form* form) {
  return form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
}

} // namespace zenfo::test
