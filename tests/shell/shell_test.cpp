#include "shell_test.h"

#include "common/globals.h"
#include "shell/ui/dispatch.h"
#include "shell/notes_kind.h"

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
  hooks.shutDown = [this] { hookCalls << QStringLiteral("shut down"); };
  hooks.endProgram = [this] { hookCalls << QStringLiteral("end"); };
  hooks.liveParameters = [this]() -> const ParamRecord& { return parameters; };
  setShellHooks(std::move(hooks));
  main = std::make_unique<MDIForm1>();
  main->show();
  activateWindow(main.get());
}

ShellTest::~ShellTest() {
  closeWindows();
  main.reset();
  TestWindow::onLoad = nullptr;
}

void ShellTest::registerWindow(const QString& key, const QString& window, OpenMode mode, WindowOptions options) {
  zenfo::registerWindow({key, window, mode, [window] { return new TestWindow(window); }, std::move(options)});
}

void ShellTest::registerStandIns() {
  constexpr OpenMode Child = OpenMode::Child;
  constexpr OpenMode Modal = OpenMode::Modal;
  registerWindow("a1", "SCELTA", Modal,
                 {.guard = Guard::Short, .handOver = [this] { hookCalls << QStringLiteral("close year files"); }});
  registerWindow("a2", "APRIAZ", Modal, {.guard = Guard::Short});
  registerWindow("b9", "ANN", Modal, {.guard = Guard::Long});
  registerWindow("v16", "BACK1", Modal, {.guard = Guard::Long});
  registerWindow("z1", "ABOUT", Modal);
  for (const auto& [key, window] : std::vector<std::pair<const char*, const char*>>{
           {"b1", "mcfv"}, {"b3", "MCFA"}, {"b5", "mcco"}, {"b6", "mccv"}, {"b7", "MCCA"}, {"b8", "mcyy"},
           {"b8a", "VISREG"}, {"c2", "RIEP1"}, {"v1", "AGENDA"}, {"d6", "LISTAPC"}, {"h1", "visforn"}})
    registerWindow(key, window, Child);
  registerWindow("v5", "Parges", Child, {.busyPointer = true});
  registerWindow("g5x", "TROVA", Child, {.handOver = [] { PartySearchKind = 1; }});
  registerWindow("h5x", "TROVA", Child, {.handOver = [] { PartySearchKind = 2; }});
  registerWindow("e12", "ELENCO", Child, {.handOver = [] { SpesometroYear = 2015; }});
  registerWindow("e12x", "ELENCO", Child, {.handOver = [] { SpesometroYear = 2016; }});
  registerWindow("g1", "VISCLI", Child, {.handOver = [] { SelectedPartyName.clear(); }});
  registerWindow("g3", "VARCLI", Child, {.handOver = [] { SelectedPartyName.clear(); }});
  registerWindow("e6", "LIQIVA", Child);
  registerWindow("e6", "LIQIVAXX", Child, {.when = [] { return liveParameters().AlternativeSettlementWindow == 1.0; }});
  registerWindow("v6", "NOTES", Child,
                 {.when = [] { return notesWindowFor(liveParameters().NotesEditorKind) == NotesWindow::Notebook; }});
  registerWindow("v6", "NOTES2", Child,
                 {.when = [] { return notesWindowFor(liveParameters().NotesEditorKind) == NotesWindow::Notecards; }});
  registerWindow(QString(), "PARNOTE1", Modal);
  registerWindow(QString(), "PARNOTE2", Modal);
  main->refreshCommandStates();
}

Form* ShellTest::openByCommand(const QString& key, const QString& window) {
  DispatchMenuCommand(key);
  processEvents();
  return findWindow(window);
}

QMdiSubWindow* ShellTest::subWindowOf(Form* form) {
  return form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
}

} // namespace zenfo::test
