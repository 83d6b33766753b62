// Opening windows: each exists once and loads once, children go into the MDI area, placement,
// the command registry, and who may close a window.
#include "REGMOV.h"

#include "common/forms/twips.h"
#include "common/ui/forms/theme.h"
#include "common/ui/forms/window_commands.h"
#include "common/ui/forms/windows.h"
#include "support/gui_test.h"
#include "support/relaxed_checks.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTabWidget>

namespace zenfo::test {
namespace {

// Each test counts two things apart: made goes up when the factory runs, REGMOV::loads when a
// REGMOV loads. Comparing them tells a window brought back from one built anew.
class WindowsTest : public GuiTest {
 protected:
  // The load counter is static and outlives a test, so it starts from zero here; otherwise the
  // exact counts below would depend on which tests ran before.
  WindowsTest() { REGMOV::loads = 0; }
  ~WindowsTest() override {
    // A test's main window is a local, already destroyed with its area when this runs. Clearing
    // the pointer keeps a later test from opening a child in an area that is gone.
    setMdiArea(nullptr);
  }

  // The factory counts in made only when openWindow calls it, so a request answered with the
  // window already open leaves made as it was.
  Form* openRegmov() {
    return openWindow("REGMOV", [this] { ++made; return new REGMOV; }, OpenMode::Child);
  }
  int made = 0;
};

TEST_F(WindowsTest, OpeningAnOpenWindowBringsItBackWithoutLoadingItAgain) {
  Form* first = openRegmov();
  activateWindow(first);
  typeText(*first, "Text5", "Cassa");
  Form* second = openRegmov();
  EXPECT_EQ(second, first);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(REGMOV::loads, 1);
  EXPECT_EQ(visibleWindowCount(), 1);
  // The typed text is still there, so the window kept its contents as well as its identity.
  EXPECT_EQ(second->text("Text5"), "Cassa");
  EXPECT_EQ(findOpenWindow("REGMOV"), first);
}

TEST_F(WindowsTest, AClosedWindowOpensAfreshAndLoadsAgain) {
  Form* first = openRegmov();
  click(*first, "Command2");  // "&Annulla"
  EXPECT_EQ(findOpenWindow("REGMOV"), nullptr);
  EXPECT_EQ(visibleWindowCount(), 0);
  openRegmov();
  EXPECT_EQ(made, 2);
  EXPECT_EQ(REGMOV::loads, 2);
}

TEST_F(WindowsTest, ChildWindowsOpenInTheMdiAreaByTheEntryRule) {
  QMainWindow main;
  // The area belongs to the main window once it is the central widget. The window is sized and
  // shown before any child opens, because the placement is worked out from the viewport's size.
  auto* area = new QMdiArea;
  main.setCentralWidget(area);
  main.resize(1000, 760);
  main.show();
  setMdiArea(area);

  Form* window = openRegmov();
  // The area wraps the form in a QMdiSubWindow, so title, position and visibility are checked on
  // that wrapper and not on the form.
  auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(area->subWindowList().contains(sub));
  EXPECT_EQ(sub->windowTitle(), "Registrazione movimento");
  // The entry rule leaves half the free width on the left and an eighth of the free height above.
  // A 400 x 300 child in a 1000 x 700 viewport has 600 x 400 free and goes to (300, 50).
  const QSize free = area->viewport()->size() - sub->size();
  EXPECT_EQ(sub->pos(), QPoint(free.width() / 2, free.height() / 8));

  // A minimised child is still open; a hidden one is not counted.
  sub->showMinimized();
  EXPECT_EQ(visibleWindowCount(), 1);
  sub->hide();
  EXPECT_EQ(visibleWindowCount(), 0);
  EXPECT_EQ(openRegmov(), window);  // brought back, not made again
  EXPECT_EQ(visibleWindowCount(), 1);
  EXPECT_EQ(made, 1);
}

TEST_F(WindowsTest, WithoutAnMdiAreaChildrenAreTopLevelWindowsPlacedOnTheScreen) {
  Form* window = openRegmov();
  EXPECT_TRUE(window->isWindow());
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The frame is included in the size and the whole screen is the area, so title bar and borders
  // count in the free space.
  const QSize free = screen.size() - window->frameGeometry().size();
  EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(free.width() / 2, free.height() / 8));
}

TEST(Placement, CentredAndEntryRuleUseWholeNumberDivision) {
  // A 301 x 201 window in 1000 x 800 leaves 699 x 599. Half of that is 349 and 299, and an eighth
  // of 599 is 74, with the fractions dropped.
  EXPECT_EQ(placementFor(Placement::Centred, QSize(301, 201), QSize(1000, 800)), QPoint(349, 299));
  EXPECT_EQ(placementFor(Placement::EntryRule, QSize(301, 201), QSize(1000, 800)), QPoint(349, 74));
  EXPECT_EQ(placementFor(Placement::AtTop, QSize(301, 201), QSize(1000, 800)), QPoint(349, 1));
  EXPECT_EQ(placementFor(Placement::TopEdge, QSize(301, 201), QSize(1000, 800)), QPoint(349, 0));
  // Here the free space is negative, -200 x -100, and each axis is held at 0 by itself.
  EXPECT_EQ(placementFor(Placement::TopEdge, QSize(1200, 900), QSize(1000, 800)), QPoint(0, 0));
  // (-1, -1) is the answer when no position is worked out from the sizes.
  EXPECT_EQ(placementFor(Placement::AsDesigned, QSize(301, 201), QSize(1000, 800)), QPoint(-1, -1));
  // Larger than the area: never above its top or left of its left edge.
  EXPECT_EQ(placementFor(Placement::EntryRule, QSize(700, 900), QSize(1000, 800)), QPoint(150, 0));
  EXPECT_EQ(placementFor(Placement::Centred, QSize(1200, 900), QSize(1000, 800)), QPoint(0, 0));
}

TEST_F(WindowsTest, CommandKeysOpenTheirWindowsAsRegistered) {
  registerWindow<REGMOV>("t1", OpenMode::Child);
  registerWindow<LISTAMOV>("t2", OpenMode::Modal);
  ASSERT_NE(chosenRegistration("t2"), nullptr);
  EXPECT_EQ(chosenRegistration("t2")->window, "LISTAMOV");
  EXPECT_EQ(chosenRegistration("t2")->mode, OpenMode::Modal);

  EXPECT_TRUE(runWindowCommand("t1"));
  EXPECT_TRUE(runWindowCommand("t1"));
  EXPECT_EQ(openForms().size(), 1);
  EXPECT_EQ(REGMOV::loads, 1);

  bool openWhileModal = false;
  // The handler has to be in place before the command runs, since that call does not return until
  // the click in here closes the window. The flag carries what was seen inside out to the checks
  // below.
  modals.expect("LISTAMOV", [&](Form& list) {
    openWhileModal = findOpenWindow("LISTAMOV") == &list;
    click(list, "command1");
  });
  EXPECT_TRUE(runWindowCommand("t2"));  // returns once the modal window has closed
  EXPECT_TRUE(openWhileModal);
  EXPECT_EQ(findOpenWindow("LISTAMOV"), nullptr);

  EXPECT_FALSE(runWindowCommand("zz"));
  EXPECT_FALSE(isCommandRegistered("zz"));
}

TEST_F(WindowsTest, RegisteredWindowsOpenByTheirNameInTheCallersMode) {
  // Registered as a child but asked for as modal: the caller's mode wins, which the modal handler
  // being reached proves.
  registerWindow<LISTAMOV>("t3", OpenMode::Child);
  modals.expect("LISTAMOV", [](Form& list) { click(list, "command1"); });
  EXPECT_TRUE(openRegisteredWindow("LISTAMOV", OpenMode::Modal));  // returns once it closed
  EXPECT_EQ(modals.seen(), QStringList{"LISTAMOV"});
  EXPECT_EQ(findOpenWindow("LISTAMOV"), nullptr);

  unregisterWindowCommand("t3");
  EXPECT_FALSE(isCommandRegistered("t3"));
  // Taking the key away also takes away opening by name; the count of modals seen stays at 1, so
  // nothing was shown.
  EXPECT_FALSE(openRegisteredWindow("LISTAMOV", OpenMode::Modal));
  EXPECT_EQ(modals.seen().size(), 1);
}

TEST_F(WindowsTest, TheHandOverRunsBeforeEveryOpeningAndTheWindowThatSaysSoIsChosen) {
  int kind = 0;
  REGMOV::loads = 0;
  registerWindow<REGMOV>("t1", OpenMode::Child, {.handOver = [&] { ++kind; }});
  bool alternative = false;
  registerWindow({"t2", "REGMOV2", OpenMode::Child, [] { return new REGMOV; }});
  // Two windows may share a key when one has a condition. The one without it is the default, and
  // the condition is asked at each choice, so flipping the flag changes the answer without
  // registering again.
  registerWindow({"t2", "LISTAMOV", OpenMode::Modal, [] { return new LISTAMOV; }, {.when = [&] { return alternative; }}});

  EXPECT_TRUE(runWindowCommand("t1"));
  EXPECT_TRUE(runWindowCommand("t1"));  // already open: only brought back, the hand-over again
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(REGMOV::loads, 1);

  EXPECT_EQ(chosenRegistration("t2")->window, "REGMOV2");
  alternative = true;
  EXPECT_EQ(chosenRegistration("t2")->window, "LISTAMOV");
}

// A registration the registry refuses: the test that builds the registry dies naming it.
TEST_F(WindowsTest, AWindowRegisteredTwiceIsRefusedNamingIt) {
  // The threadsafe style runs the test binary again for each death check instead of going on from
  // a bare fork, which is risky once a process has several threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const FormFactory regmov = [] { return new REGMOV; };
  struct Case {
    const char* what;
    std::vector<WindowRegistration> registrations;
    // A regular expression matched against what the dying process writes to stderr, hence the
    // escaped brackets.
    const char* message;
  };
  // A key takes one window without a condition, and the same window may not come twice under it
  // even with one. With an empty key the window's name alone must be unique.
  const std::vector<Case> cases = {
      {"one key twice",
       {{"t1", "REGMOV", OpenMode::Child, regmov}, {"t1", "LISTAMOV", OpenMode::Modal, regmov}},
       "command key \"t1\" \\(LISTAMOV\\) registered twice"},
      {"one window twice under its key",
       {{"t1", "REGMOV", OpenMode::Child, regmov}, {"t1", "REGMOV", OpenMode::Child, regmov, {.when = [] { return true; }}}},
       "command key \"t1\" \\(REGMOV\\) registered twice"},
      {"one named window twice",
       {{"", "LISTAMOV", OpenMode::Modal, regmov}, {"", "LISTAMOV", OpenMode::Modal, regmov}},
       "window LISTAMOV registered twice"},
      {"a window with nothing to open", {{"t1", "REGMOV", OpenMode::Child, nullptr}}, "has no window to open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The registrations happen in the child process, so this process's registry gains nothing from
    // them and the count of 3 below holds.
    EXPECT_DEATH(
        {
          for (const WindowRegistration& r : c.registrations) registerWindow(r);
        },
        c.message);
  }

  // One window under two keys, and windows that say when they open under one key, are fine.
  registerWindow<REGMOV>("t1", OpenMode::Child);
  registerWindow<REGMOV>("t2", OpenMode::Child);
  registerWindow({"t2", "LISTAMOV", OpenMode::Modal, regmov, {.when = [] { return false; }}});
  EXPECT_EQ(registeredWindows().size(), 3u);
}

TEST_F(WindowsTest, WithoutStrictChecksASecondRegistrationIsLoggedAndTheFirstStays) {
  registerWindow<REGMOV>("t1", OpenMode::Child);
  QStringList logged;
  {
    RelaxedChecks relaxed;
    registerWindow<LISTAMOV>("t1", OpenMode::Modal);
    // Copied out while relaxed is still alive, as it ends with this block.
    logged = relaxed.logged();
  }

  EXPECT_EQ(logged, QStringList{"window registry: command key \"t1\" (LISTAMOV) registered twice (already as REGMOV)"});
  ASSERT_EQ(registeredWindows().size(), 1u);
  EXPECT_EQ(chosenRegistration("t1")->window, "REGMOV");
}

TEST_F(WindowsTest, TheCloseBoxClosesOnlyWindowsThatHaveOne) {
  FormSpec withBox{"CONBOX", "Con", 3000, 1500};
  FormSpec withoutBox{"SENZABOX", "Senza", 3000, 1500};
  withoutBox.closeBox = false;
  Form* closable = openWindow("CONBOX", [&] { return new Form(withBox, {}); }, OpenMode::Child);
  Form* fixed = openWindow("SENZABOX", [&] { return new Form(withoutBox, {}); }, OpenMode::Child);
  // QWidget::close() returns false when the window refuses the close event, as the one without a
  // close box does.
  EXPECT_TRUE(closable->close());
  EXPECT_FALSE(fixed->close());
  processEvents();
  EXPECT_EQ(findOpenWindow("CONBOX"), nullptr);
  EXPECT_EQ(findOpenWindow("SENZABOX"), fixed);
  // Code can still close a window that the user cannot.
  fixed->unload();
  EXPECT_EQ(findOpenWindow("SENZABOX"), nullptr);
}

} // namespace
} // namespace zenfo::test

namespace zenfo::test {
namespace {

TEST_F(WindowsTest, ATabStripTakesTheGroundOfItsPaletteForTheStyle) {
  auto* form = new Form(FormSpec{"PROVA", "Prova", 4500, 3000},
                        {ctl::tabs("TabPro1", {"Uno", "Due"}, 120, 120, 4000, 2500)});
  showChild(form);
  auto* tabs = form->control<QTabWidget>("TabPro1");
  // The starting colour depends on the platform's style, so it is read and not written as a
  // constant; style 0 must leave it alone.
  const QColor before = tabs->widget(1)->palette().color(QPalette::Window);
  applyTabStripColour(tabs, 0);
  EXPECT_EQ(tabs->widget(1)->palette().color(QPalette::Window), before);

  applyTabStripColour(tabs, 2);
  EXPECT_EQ(tabs->widget(1)->palette().color(QPalette::Window), QColor(195, 229, 247));
  const TabStripPalette own{QColor(215, 240, 247), QColor(189, 211, 255), QColor(224, 224, 224)};
  applyTabStripColour(tabs, 2, own);
  // Styles count from 1: with this palette style 2 takes the second colour and style 3 the third,
  // while 4 is past the end and gives an invalid colour. Both pages are painted, not just the one
  // showing.
  EXPECT_EQ(tabs->widget(0)->palette().color(QPalette::Window), QColor(189, 211, 255));
  EXPECT_EQ(tabs->widget(1)->palette().color(QPalette::Window), QColor(189, 211, 255));
  EXPECT_EQ(tabStripColour(3, own), QColor(224, 224, 224));
  EXPECT_FALSE(tabStripColour(4, own).isValid());
}

} // namespace
} // namespace zenfo::test
