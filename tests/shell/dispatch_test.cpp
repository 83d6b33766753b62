// The command dispatch over the program's own registrations, with stand-in windows: the way of
// opening, the all-windows-closed rule, the hand-over values, the windows chosen by the
// parameters, the hourglass, and what is not there yet.
#include "shell/ui/dispatch.h"

#include "common/ui/forms/hint_line.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "shell/shell_hooks.h"
#include "shell_test.h"
#include "support/data_seeding.h"
#include "support/relaxed_checks.h"
#include "support/working_context.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <stdexcept>

namespace zenfo::test {
namespace {

constexpr OpenMode Child = OpenMode::Child;

class DispatchTest : public ShellTest {
 protected:
  DispatchTest() { registerStandIns(); }
  // A child window open in the main window, as the guard sees it.
  Form* openBlocker() { return openByCommand("b8a", "VISREG"); }
};

TEST_F(DispatchTest, CommandsOpenInTheirModeAndGuardedOnesWaitForTheOtherWindowsToClose) {
  QStringList guarded;
  for (const WindowRegistration& registration : std::vector<WindowRegistration>(registeredWindows())) {
    if (registration.command.isEmpty() || registration.options.when) continue;
    const QString key = registration.command;
    const QString window = registration.window;
    SCOPED_TRACE(key.toStdString());

    // Only the main window open: the command opens its window.
    if (registration.mode == OpenMode::Modal) {
      bool child = true;
      modals.expect(window, [&](Form& opened) {
        child = ShellTest::subWindowOf(&opened) != nullptr;
        opened.unload();
      });
      DispatchMenuCommand(key);
      EXPECT_FALSE(child);
      EXPECT_EQ(findWindow(window), nullptr);  // closed by the time the dispatch returns
    } else {
      Form* opened = openByCommand(key, window);
      ASSERT_NE(opened, nullptr);
      EXPECT_NE(subWindowOf(opened), nullptr);
      EXPECT_TRUE(opened->isVisible());
      opened->unload();
      processEvents();
    }
    EXPECT_TRUE(messages.shown().empty());

    // Another window open, shown or minimised: the guarded ones beep and refuse with their text.
    const QString guard = guardText(registration.options.guard);
    if (!guard.isEmpty()) guarded << key;
    for (const bool minimised : {false, true}) {
      if (guard.isEmpty()) break;
      SCOPED_TRACE(minimised ? "minimised" : "shown");
      Form* blocker = openBlocker();
      ASSERT_NE(blocker, nullptr);
      if (minimised) subWindowOf(blocker)->showMinimized();
      processEvents();
      messages.clear();
      hookCalls.clear();
      DispatchMenuCommand(key);
      EXPECT_EQ(messages.beeps(), 1);
      ASSERT_EQ(messages.shown().size(), 1u);
      EXPECT_EQ(messages.shown()[0].prompt, guard);
      EXPECT_EQ(messages.shown()[0].style, 48);
      EXPECT_EQ(messages.shown()[0].title, "");
      EXPECT_EQ(findWindow(window), nullptr);
      EXPECT_TRUE(hookCalls.isEmpty());  // no hand-over either
      blocker->unload();
      processEvents();
      messages.clear();
    }
  }
  for (const char* key : {"a1", "a2", "b9", "v16"}) EXPECT_TRUE(guarded.contains(key)) << key;
  EXPECT_TRUE(modals.allUsed());
}

TEST_F(DispatchTest, AMinimisedChildStillCountsAsOpen) {
  Form* invoice = openByCommand("b1", "mcfv");
  ASSERT_NE(invoice, nullptr);
  subWindowOf(invoice)->showMinimized();
  processEvents();

  DispatchMenuCommand("a2");
  DispatchMenuCommand("b9");
  EXPECT_EQ(messages.prompts(), (QStringList{ShortGuardText, LongGuardText}));
  EXPECT_EQ(messages.beeps(), 2);
  EXPECT_EQ(modals.seen(), QStringList());

  // Entry windows open at any time.
  EXPECT_NE(openByCommand("b3", "MCFA"), nullptr);

  // A window that is loaded but hidden does not count.
  for (const QString& name : {QStringLiteral("mcfv"), QStringLiteral("MCFA")}) subWindowOf(findWindow(name))->hide();
  modals.expect("APRIAZ", [](Form& window) { window.unload(); });
  DispatchMenuCommand("a2");
  EXPECT_EQ(modals.seen(), QStringList{"APRIAZ"});
}

TEST_F(DispatchTest, CompanyChoiceClosesTheYearFilesOnlyOnceTheGuardHasPassed) {
  // A company-year in use, its counters and chart open as the company choice left them.
  useCompany(QStringLiteral("AB"));
  seedNewCompanyYear();
  const auto openYearFiles = [] {
    openInUse<CounterRecord>();
    openInUse<AccountRecord>();
  };
  openYearFiles();

  Form* blocker = openBlocker();
  DispatchMenuCommand("a1");
  EXPECT_TRUE(hookCalls.isEmpty());
  EXPECT_EQ(messages.prompts(), QStringList{ShortGuardText});
  EXPECT_TRUE(workingContext().isOpen<CounterRecord>());
  EXPECT_TRUE(workingContext().isOpen<AccountRecord>());
  blocker->unload();
  processEvents();

  // The year's files are closed before the choice opens.
  int32_t counterFileAtLoad = -1;
  TestWindow::onLoad = [&](TestWindow& window) {
    hookCalls << window.name();
    counterFileAtLoad = workingContext().handleOf<CounterRecord>();
  };
  modals.expect("SCELTA", [](Form& window) { window.unload(); });
  DispatchMenuCommand("a1");
  EXPECT_EQ(hookCalls, (QStringList{"hand-over a1", "SCELTA"}));
  EXPECT_EQ(counterFileAtLoad, 0);
  EXPECT_FALSE(workingContext().isOpen<AccountRecord>());

  // Without its window the command closes nothing.
  openYearFiles();
  unregisterWindowCommand("a1");
  hookCalls.clear();
  DispatchMenuCommand("a1");
  EXPECT_TRUE(hookCalls.isEmpty());
  EXPECT_TRUE(workingContext().isOpen<CounterRecord>());
}

TEST_F(DispatchTest, AnOpenWindowComesToTheFrontWithWhatWasTypedAndNoSecondLoad) {
  Form* invoice = openByCommand("b1", "mcfv");
  typeText(*invoice, "text1", "123");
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
  int kindAtLoad = 0;
  int16_t editionAtLoad = 0;
  TestWindow::onLoad = [&](TestWindow& window) {
    if (window.name() == "TROVA") kindAtLoad = PartySearchKind;
    if (window.name() == "ELENCO") editionAtLoad = SpesometroYear;
  };
  Form* search = openByCommand("g5x", "TROVA");
  EXPECT_EQ(kindAtLoad, 1);
  EXPECT_EQ(openByCommand("h5x", "TROVA"), search);
  EXPECT_EQ(PartySearchKind, 2);
  EXPECT_EQ(kindAtLoad, 1);  // the open window did not load again
  EXPECT_EQ(TestWindow::loads.value("TROVA"), 1);

  // Each edition's command hands its year to the list it opens. (An open list keeps the edition
  // it shows: that is the list's own rule, tested with the list.)
  for (const auto& [key, edition] : {std::pair{"e12", 2015}, std::pair{"e12x", 2016}}) {
    SCOPED_TRACE(key);
    Form* list = openByCommand(QString::fromLatin1(key), "ELENCO");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(editionAtLoad, edition);
    list->unload();
    processEvents();
  }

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
  struct Case {
    double alternative;
    const char* window;
  };
  for (const Case& c : {Case{1.0, "LIQIVAXX"}, Case{0, "LIQIVA"}, Case{2, "LIQIVA"}, Case{0.5, "LIQIVA"}}) {
    SCOPED_TRACE(c.alternative);
    workingContext().editParameters().AlternativeSettlementWindow = c.alternative;
    Form* window = openByCommand("e6", c.window);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(openForms().size(), 1);
    window->unload();
    processEvents();
  }
  struct NotesCase {
    const char* kind;
    const char* window;  // nullptr: none
  };
  for (const NotesCase& c : {NotesCase{"1", "NOTES"}, NotesCase{"0", "NOTES"}, NotesCase{"", "NOTES"},
                             NotesCase{"2", "NOTES2"}, NotesCase{"3", nullptr}}) {
    SCOPED_TRACE(c.kind);
    workingContext().editParameters().NotesEditorKind = c.kind;
    DispatchMenuCommand("v6");
    processEvents();
    if (c.window) {
      ASSERT_EQ(openForms().size(), 1);
      EXPECT_EQ(openForms()[0]->name(), c.window);
    } else {
      EXPECT_TRUE(openForms().isEmpty());
    }
    closeWindows();
  }
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(messages.beeps(), 0);
}

TEST_F(DispatchTest, TheParametersWindowLoadsUnderTheHourglassAndAFailingWindowIsReported) {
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
  processEvents();
  EXPECT_EQ(findWindow("Parges"), nullptr);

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
  EXPECT_EQ(hintLineText(), "");
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].prompt, "non identificato B1");
  EXPECT_EQ(messages.shown()[0].style, 64);
  EXPECT_EQ(messages.shown()[0].title, "");
}

TEST_F(DispatchTest, CommandsWithoutTheirWindowShowDisabledInTheMenuAndTheToolbar) {
  takeWindowRegistrations();  // from no window at all
  registerWindow("b1", "mcfv", Child);
  // The other settlement window only.
  registerWindow("e6", "LIQIVAXX", Child, {.when = [] { return liveParameters().AlternativeSettlementWindow == 1.0; }});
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
  EXPECT_TRUE(openForms().isEmpty());
}

TEST_F(DispatchTest, ARegistrationUnderAKeyNoMenuHasIsRefusedNamingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const size_t registered = registeredWindows().size();
  checkRegisteredCommands();  // menu keys, and windows opened by their name, pass
  EXPECT_EQ(registeredWindows().size(), registered);

  registerWindow("b1x", "FATTX", Child);
  EXPECT_DEATH(checkRegisteredCommands(), "FATTX is registered under the command key \"b1x\", which no menu has");

  // Without strict checks it is logged and dropped: the command stays unknown.
  QStringList logged;
  {
    RelaxedChecks relaxed;
    checkRegisteredCommands();
    logged = relaxed.logged();
  }
  EXPECT_EQ(logged, QStringList{"window registry: FATTX is registered under the command key \"b1x\", which no menu has"});
  EXPECT_FALSE(isCommandRegistered("b1x"));
  EXPECT_EQ(registeredWindows().size(), registered);
}

} // namespace
} // namespace zenfo::test
