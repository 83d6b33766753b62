#include "shell_test.h"

#include "common/globals.h"
#include "shell/dispatch.h"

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
  ++loads[name()];
  if (onLoad) onLoad(*this);
}

ShellTest::ShellTest() {
  TestWindow::loads.clear();
  TestWindow::onLoad = nullptr;
  ShellHooks hooks;
  hooks.closeYearFiles = [this] { hookCalls << QStringLiteral("close year files"); };
  hooks.shutDown = [this] { hookCalls << QStringLiteral("shut down"); };
  hooks.endProgram = [this] { hookCalls << QStringLiteral("end"); };
  hooks.liveParameters = [this]() -> const ParamRecord& { return parameters; };
  SetShellHooks(std::move(hooks));
  main = std::make_unique<MDIForm1>();
  main->show();
  ActivateWindow(main.get());
}

ShellTest::~ShellTest() {
  closeWindows();
  main.reset();
  for (const MenuCommand& command : MenuCommands()) UnregisterWindowCommand(command.key);
  for (const NamedWindow& named : WindowsOpenedByName()) UnregisterWindowCommand(named.window);
  TestWindow::onLoad = nullptr;
}

void ShellTest::registerWindow(const QString& key, const QString& window, OpenMode mode) {
  RegisterWindowCommand(key, window, [window] { return new TestWindow(window); }, mode);
}

void ShellTest::registerAllWindows() {
  for (const MenuCommand& command : MenuCommands()) registerWindow(command.key, command.window, command.mode);
  for (const NamedWindow& named : WindowsOpenedByName()) registerWindow(named.window, named.window, named.mode);
  main->refreshCommandStates();
}

Form* ShellTest::openByCommand(const QString& key, const QString& window) {
  DispatchMenuCommand(key);
  ProcessEvents();
  return FindWindow(window);
}

QMdiSubWindow* ShellTest::subWindowOf(Form* form) {
  return form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
}

} // namespace zenfo::test
