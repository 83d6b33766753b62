// The command dispatch: every key to its window and way of opening, the all-windows-closed
// rule, the commands that set a value or choose a window first, and what is not there yet.
#include "shell/dispatch.h"

#include "common/forms/hint_line.h"
#include "common/globals.h"
#include "shell_test.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <stdexcept>

namespace zenfo::test {
namespace {

constexpr OpenMode Child = OpenMode::Child;
constexpr OpenMode Modal = OpenMode::Modal;
const QString S = ShortGuardText;
const QString L = LongGuardText;

struct Expected {
  const char* key;
  const char* window;
  OpenMode mode;
  QString guard;
};

// Every command: its window, how it opens, the text that refuses it while other windows are open.
const std::vector<Expected> commandTable = {
    {"a1", "SCELTA", Modal, S},      {"a2", "APRIAZ", Modal, S},       {"a3", "REGDATI", Child, {}},
    {"b1", "mcfv", Child, {}},       {"b2", "mcfvw", Child, {}},       {"b3", "MCFA", Child, {}},
    {"b4", "MCFAW", Child, {}},      {"b3x", "MCREVERSE", Child, {}},  {"b3y", "MCINTRA", Child, {}},
    {"b5", "mcco", Child, {}},       {"b6", "mccv", Child, {}},        {"b7", "MCCA", Child, {}},
    {"b8", "mcyy", Child, {}},       {"b8a", "VISREG", Child, {}},     {"b9", "ANN", Modal, L},
    {"b10", "ESPORTAFV", Child, {}}, {"c1", "STASCHE", Child, {}},     {"c2", "RIEP1", Child, {}},
    {"c3", "riep2", Child, {}},      {"c3a", "PROGRES", Child, {}},    {"c4", "REGBP", Child, {}},
    {"c5", "riep3", Child, {}},      {"sc1", "REGBENE", Child, {}},    {"sc2", "VARBENE", Child, {}},
    {"sc3", "VISBENE", Child, {}},   {"sc4", "ANNBENE", Modal, L},     {"sc5", "STABENE", Child, {}},
    {"sc6", "AMMBENE", Child, {}},   {"sc7", "ANNAMM", Child, {}},     {"sc8", "RIEPBENE", Child, {}},
    {"sc9", "ELENBENE", Child, {}},  {"sc10", "PIANOBENE", Child, {}}, {"sc11", "DIMISBENE", Child, {}},
    {"kfj1", "REGRAK", Child, {}},   {"kfj2", "VISRAK", Child, {}},    {"kfj5", "ANNRAK", Modal, S},
    {"kfj4", "CU2015", Child, {}},   {"kfj4a", "CU2016", Child, {}},   {"sc12", "REGRA", Child, {}},
    {"sc13", "VISRA", Child, {}},    {"sc14", "STARA", Child, {}},     {"sc16", "ANNRA", Modal, L},
    {"d1", "RPC", Child, {}},        {"d2", "VARPC", Child, {}},       {"d3", "vispc", Child, {}},
    {"d4", "anpc", Modal, L},        {"d5", "STPC", Child, {}},        {"d6", "LISTAPC", Child, {}},
    {"e1", "rtiva", Modal, L},       {"e2", "vistiva", Child, {}},     {"e3", "STRIV", Child, {}},
    {"e4", "STRIA", Child, {}},      {"e5", "STRIC", Child, {}},       {"e6", "LIQIVA", Child, {}},
    {"e7", "LIQIVA1", Modal, {}},    {"e8", "VIVA", Child, {}},        {"e9", "RIEPCORR", Child, {}},
    {"e10", "REGCRED", Child, {}},   {"e13", "VARPROT", Child, {}},    {"e14", "varsi", Modal, L},
    {"e12", "ELENCO", Child, {}},    {"e12x", "ELENCO", Child, {}},    {"f1", "REGSCA", Child, {}},
    {"f2", "VARSCA", Child, {}},     {"f3", "VISSCA", Child, {}},      {"f4", "STSCAD", Child, {}},
    {"f5", "REGPF", Child, {}},      {"g1", "VISCLI", Child, {}},      {"g2", "RCLIENTE", Child, {}},
    {"g3", "VARCLI", Child, {}},     {"g4", "sps", Child, {}},         {"g5", "SOLL", Child, {}},
    {"g5x", "TROVA", Child, {}},     {"h1", "visforn", Child, {}},     {"h2", "regforn", Child, {}},
    {"h3", "varforn", Child, {}},    {"h4", "spsforn", Child, {}},     {"h5x", "TROVA", Child, {}},
    {"o1", "REGMOVCC", Child, {}},   {"o1a", "REGMVCC2", Child, {}},   {"o2", "VISMOVCC", Child, {}},
    {"o3", "STAMOVCC", Child, {}},   {"o4", "REGCC", Child, {}},       {"o5", "VISCC", Child, {}},
    {"o6", "VARCC", Child, {}},      {"o7", "ANNCC", Modal, {}},       {"o8", "SITCC", Child, {}},
    {"o9", "VISMOVCA", Child, {}},   {"o10", "STAMOVCA", Child, {}},   {"o11", "ANNMOVCA", Modal, {}},
    {"v1", "AGENDA", Child, {}},     {"v2", "PASSW", Modal, L},        {"v3", "REGPAG", Child, {}},
    {"v3a", "ETIC", Child, {}},      {"v6x", "POSTA1", Child, {}},     {"v6", "NOTES", Child, {}},
    {"v4", "NUMERAZ", Child, {}},    {"v5", "Parges", Child, {}},      {"v9", "RUBRICA", Child, {}},
    {"v12", "VALL2", Modal, L},      {"v12a", "SCANN", Modal, {}},     {"v12b", "SCANN1", Child, {}},
    {"v13", "COPIAPC", Modal, L},    {"v14", "cancella", Modal, L},    {"v15", "DUPLICA", Modal, L},
    {"v16", "BACK1", Modal, L},      {"v17", "BACK2", Modal, L},       {"sv1", "APANNO", Modal, L},
    {"sv2", "TRAPA", Modal, L},      {"z1", "ABOUT", Modal, {}},
};

class DispatchTest : public ShellTest {
 protected:
  void registerExpected() {
    for (const Expected& row : commandTable) registerWindow(row.key, row.window, row.mode);
    main->refreshCommandStates();
  }
  // A child window open in the main window, as the guard sees it.
  Form* openBlocker() {
    registerWindow("b8a", "VISREG", Child);
    return openByCommand("b8a", "VISREG");
  }
};

TEST_F(DispatchTest, EveryKeyOpensItsWindowAsChildOrModalAndGuardedOnesWaitForTheOthersToClose) {
  ASSERT_EQ(commandTable.size(), MenuCommands().size());
  registerExpected();
  for (const Expected& row : commandTable) {
    SCOPED_TRACE(row.key);
    const MenuCommand* command = FindMenuCommand(row.key);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->window, row.window);
    EXPECT_EQ(command->mode, row.mode);
    EXPECT_EQ(GuardText(command->guard), row.guard);

    // Only the main window open: every command opens its window.
    if (row.mode == Modal) {
      bool child = true;
      modals.expect(row.window, [&](Form& window) {
        child = ShellTest::subWindowOf(&window) != nullptr;
        window.unload();
      });
      DispatchMenuCommand(row.key);
      EXPECT_FALSE(child);
      EXPECT_EQ(FindWindow(row.window), nullptr);  // closed by the time the dispatch returns
    } else {
      Form* window = openByCommand(row.key, row.window);
      ASSERT_NE(window, nullptr);
      EXPECT_NE(subWindowOf(window), nullptr);
      EXPECT_TRUE(window->isVisible());
      window->unload();
      ProcessEvents();
    }
    EXPECT_TRUE(messages.shown().empty());

    // Another window open, shown or minimised: the guarded ones beep and refuse with their text.
    for (const bool minimised : {false, true}) {
      if (row.guard.isEmpty()) break;
      SCOPED_TRACE(minimised ? "minimised" : "shown");
      Form* blocker = openBlocker();
      ASSERT_NE(blocker, nullptr);
      if (minimised) subWindowOf(blocker)->showMinimized();
      ProcessEvents();
      messages.clear();
      DispatchMenuCommand(row.key);
      EXPECT_EQ(messages.beeps(), 1);
      ASSERT_EQ(messages.shown().size(), 1u);
      EXPECT_EQ(messages.shown()[0].prompt, row.guard);
      EXPECT_EQ(messages.shown()[0].style, 48);
      EXPECT_EQ(messages.shown()[0].title, "");
      EXPECT_EQ(FindWindow(row.window), nullptr);
      blocker->unload();
      ProcessEvents();
      messages.clear();
    }
  }
  EXPECT_TRUE(modals.allUsed());
}

TEST_F(DispatchTest, AMinimisedChildStillCountsAsOpen) {
  registerExpected();
  Form* invoice = openByCommand("b1", "mcfv");
  ASSERT_NE(invoice, nullptr);
  subWindowOf(invoice)->showMinimized();
  ProcessEvents();

  DispatchMenuCommand("a2");
  DispatchMenuCommand("b9");
  EXPECT_EQ(messages.prompts(), (QStringList{ShortGuardText, LongGuardText}));
  EXPECT_EQ(messages.beeps(), 2);
  EXPECT_EQ(modals.seen(), QStringList());

  // Entry windows open at any time.
  EXPECT_NE(openByCommand("b3", "MCFA"), nullptr);

  // A window that is loaded but hidden does not count.
  for (const QString& name : {QStringLiteral("mcfv"), QStringLiteral("MCFA")}) subWindowOf(FindWindow(name))->hide();
  modals.expect("APRIAZ", [](Form& window) { window.unload(); });
  DispatchMenuCommand("a2");
  EXPECT_EQ(modals.seen(), QStringList{"APRIAZ"});
}

TEST_F(DispatchTest, CompanyChoiceClosesTheYearFilesOnlyOnceTheGuardHasPassed) {
  registerExpected();
  Form* blocker = openBlocker();
  DispatchMenuCommand("a1");
  EXPECT_TRUE(hookCalls.isEmpty());
  EXPECT_EQ(messages.prompts(), QStringList{ShortGuardText});
  blocker->unload();
  ProcessEvents();

  TestWindow::onLoad = [this](TestWindow& window) { hookCalls << window.name(); };
  modals.expect("SCELTA", [](Form& window) { window.unload(); });
  DispatchMenuCommand("a1");
  EXPECT_EQ(hookCalls, (QStringList{"close year files", "SCELTA"}));

  // Without its window the command closes nothing.
  UnregisterWindowCommand("a1");
  hookCalls.clear();
  DispatchMenuCommand("a1");
  EXPECT_TRUE(hookCalls.isEmpty());
}

TEST_F(DispatchTest, AnOpenWindowComesToTheFrontWithWhatWasTypedAndNoSecondLoad) {
  registerExpected();
  Form* invoice = openByCommand("b1", "mcfv");
  TypeText(*invoice, "text1", "123");
  Form* other = openByCommand("b3", "MCFA");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(main->mdiArea()->activeSubWindow(), subWindowOf(other));

  EXPECT_EQ(openByCommand("b1", "mcfv"), invoice);
  EXPECT_EQ(main->mdiArea()->activeSubWindow(), subWindowOf(invoice));
  EXPECT_EQ(invoice->text("text1"), "123");
  EXPECT_EQ(TestWindow::loads.value("mcfv"), 1);
  EXPECT_EQ(main->mdiArea()->subWindowList().size(), 2);
}

TEST_F(DispatchTest, HandOverValuesAreSetEvenWhenTheWindowIsAlreadyOpen) {
  registerExpected();
  int kindAtLoad = 0;
  TestWindow::onLoad = [&](TestWindow& window) {
    if (window.name() == "TROVA") kindAtLoad = PartySearchKind;
  };
  Form* search = openByCommand("g5x", "TROVA");
  EXPECT_EQ(kindAtLoad, 1);
  EXPECT_EQ(openByCommand("h5x", "TROVA"), search);
  EXPECT_EQ(PartySearchKind, 2);
  EXPECT_EQ(kindAtLoad, 1);  // the open window did not load again
  EXPECT_EQ(TestWindow::loads.value("TROVA"), 1);

  Form* spesometro = openByCommand("e12", "ELENCO");
  EXPECT_EQ(SpesometroYear, 2015);
  EXPECT_EQ(openByCommand("e12x", "ELENCO"), spesometro);
  EXPECT_EQ(SpesometroYear, 2016);

  SelectedPartyName = "Rossi";
  openByCommand("h1", "visforn");
  EXPECT_EQ(SelectedPartyName, "Rossi");
  openByCommand("g1", "VISCLI");
  EXPECT_EQ(SelectedPartyName, "");
  SelectedPartyName = "Bianchi";
  openByCommand("g3", "VARCLI");
  EXPECT_EQ(SelectedPartyName, "");
}

TEST_F(DispatchTest, TheParametersChooseTheSettlementAndTheNotesWindow) {
  registerAllWindows();
  struct Case {
    double alternative;
    const char* window;
  };
  for (const Case& c : {Case{1.0, "LIQIVAXX"}, Case{0, "LIQIVA"}, Case{2, "LIQIVA"}, Case{0.5, "LIQIVA"}}) {
    SCOPED_TRACE(c.alternative);
    parameters.AlternativeSettlementWindow = c.alternative;
    Form* window = openByCommand("e6", c.window);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(OpenForms().size(), 1);
    window->unload();
    ProcessEvents();
  }
  struct NotesCase {
    const char* kind;
    const char* window;  // nullptr: none
  };
  for (const NotesCase& c : {NotesCase{"1", "NOTES"}, NotesCase{"0", "NOTES"}, NotesCase{"", "NOTES"},
                             NotesCase{"2", "NOTES2"}, NotesCase{"3", nullptr}}) {
    SCOPED_TRACE(c.kind);
    parameters.NotesEditorKind = c.kind;
    DispatchMenuCommand("v6");
    ProcessEvents();
    if (c.window) {
      ASSERT_EQ(OpenForms().size(), 1);
      EXPECT_EQ(OpenForms()[0]->name(), c.window);
    } else {
      EXPECT_TRUE(OpenForms().isEmpty());
    }
    closeWindows();
  }
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(messages.beeps(), 0);
}

TEST_F(DispatchTest, TheParametersWindowLoadsUnderTheHourglassAndAFailingWindowIsReported) {
  registerAllWindows();
  std::optional<Qt::CursorShape> pointerAtLoad;
  TestWindow::onLoad = [&](TestWindow& window) {
    pointerAtLoad = QApplication::overrideCursor() ? std::optional(QApplication::overrideCursor()->shape()) : std::nullopt;
    if (window.name() == "Parges" && TestWindow::loads.value("Parges") == 1)
      throw std::runtime_error("disco non pronto");
  };
  // The first load fails: the pointer comes back, the operator is told, nothing stays half open.
  DispatchMenuCommand("v5");
  EXPECT_EQ(pointerAtLoad, Qt::WaitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].prompt,
            "Impossibile caricare il modulo. Chiudere le finestre aperte e ritentare. (disco non pronto)");
  EXPECT_EQ(messages.shown()[0].style, 16);
  ProcessEvents();
  EXPECT_EQ(FindWindow("Parges"), nullptr);

  // The next try opens it afresh.
  pointerAtLoad.reset();
  Form* parameters = openByCommand("v5", "Parges");
  ASSERT_NE(parameters, nullptr);
  EXPECT_TRUE(parameters->isVisible());
  EXPECT_EQ(TestWindow::loads.value("Parges"), 2);
  EXPECT_EQ(pointerAtLoad, Qt::WaitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // Other windows load under the usual pointer.
  openByCommand("b1", "mcfv");
  EXPECT_EQ(pointerAtLoad, std::nullopt);
}

TEST_F(DispatchTest, AnUnknownKeyIsReportedAndTheHintLineIsClearedFirst) {
  ShowSearchHint();
  DispatchMenuCommand("B1");  // keys are case-sensitive
  EXPECT_EQ(HintLineText(), "");
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].prompt, "non identificato B1");
  EXPECT_EQ(messages.shown()[0].style, 64);
  EXPECT_EQ(messages.shown()[0].title, "");
}

TEST_F(DispatchTest, CommandsWithoutTheirWindowShowDisabledInTheMenuAndTheToolbar) {
  registerWindow("b1", "mcfv", Child);
  registerWindow("LIQIVAXX", "LIQIVAXX", Child);  // the other settlement window only
  main->refreshCommandStates();
  auto action = [this](const char* key) { return main->menuBar()->findChild<QAction*>(key); };
  EXPECT_TRUE(action("b1")->isEnabled());
  EXPECT_FALSE(action("b3")->isEnabled());
  EXPECT_FALSE(action("a1")->isEnabled());
  EXPECT_TRUE(action("e6")->isEnabled());
  EXPECT_FALSE(action("v6")->isEnabled());
  EXPECT_TRUE(main->toolbarButton(13)->isEnabled());   // "Fattura vendita"
  EXPECT_FALSE(main->toolbarButton(14)->isEnabled());  // "Fattura acquisto"
  EXPECT_FALSE(main->toolbarButton(21)->isEnabled());  // "Backup"
  for (int shellAction : {0, 1, 2}) EXPECT_TRUE(main->toolbarButton(shellAction)->isEnabled());

  // A window registered later enables its command.
  registerWindow("b3", "MCFA", Child);
  main->refreshCommandStates();
  EXPECT_TRUE(action("b3")->isEnabled());
  EXPECT_TRUE(main->toolbarButton(14)->isEnabled());

  // Reached anyway, a command without its window only beeps.
  DispatchMenuCommand("b4");
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_TRUE(OpenForms().isEmpty());
}

} // namespace
} // namespace zenfo::test
