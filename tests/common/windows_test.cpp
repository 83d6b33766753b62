// Opening windows: each exists once and loads once, children go into the MDI area, placement,
// the command registry, and who may close a window.
#include "REGMOV.h"

#include "common/forms/twips.h"
#include "common/forms/window_commands.h"
#include "common/forms/windows.h"
#include "support/gui_test.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace zenfo::test {
namespace {

class WindowsTest : public GuiTest {
 protected:
  WindowsTest() { REGMOV::loads = 0; }
  ~WindowsTest() override {
    SetMdiArea(nullptr);
    for (const char* key : {"t1", "t2", "t3"}) UnregisterWindowCommand(key);  // the registry outlives a test
  }

  Form* openRegmov() {
    return OpenWindow("REGMOV", [this] { ++made; return new REGMOV; }, OpenMode::Child);
  }
  int made = 0;
};

TEST_F(WindowsTest, OpeningAnOpenWindowBringsItBackWithoutLoadingItAgain) {
  Form* first = openRegmov();
  ActivateWindow(first);
  TypeText(*first, "Text5", "Cassa");
  Form* second = openRegmov();
  EXPECT_EQ(second, first);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(REGMOV::loads, 1);
  EXPECT_EQ(VisibleWindowCount(), 1);
  EXPECT_EQ(second->text("Text5"), "Cassa");
  EXPECT_EQ(FindOpenWindow("REGMOV"), first);
}

TEST_F(WindowsTest, AClosedWindowOpensAfreshAndLoadsAgain) {
  Form* first = openRegmov();
  Click(*first, "Command2");  // "&Annulla"
  EXPECT_EQ(FindOpenWindow("REGMOV"), nullptr);
  EXPECT_EQ(VisibleWindowCount(), 0);
  openRegmov();
  EXPECT_EQ(made, 2);
  EXPECT_EQ(REGMOV::loads, 2);
}

TEST_F(WindowsTest, ChildWindowsOpenInTheMdiAreaByTheEntryRule) {
  QMainWindow main;
  auto* area = new QMdiArea;
  main.setCentralWidget(area);
  main.resize(1000, 760);
  main.show();
  SetMdiArea(area);

  Form* window = openRegmov();
  auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(area->subWindowList().contains(sub));
  EXPECT_EQ(sub->windowTitle(), "Registrazione movimento");
  const QSize free = area->viewport()->size() - sub->size();
  EXPECT_EQ(sub->pos(), QPoint(free.width() / 2, free.height() / 8));

  // A minimised child is still open; a hidden one is not counted.
  sub->showMinimized();
  EXPECT_EQ(VisibleWindowCount(), 1);
  sub->hide();
  EXPECT_EQ(VisibleWindowCount(), 0);
  EXPECT_EQ(openRegmov(), window);  // brought back, not made again
  EXPECT_EQ(VisibleWindowCount(), 1);
  EXPECT_EQ(made, 1);
}

TEST_F(WindowsTest, WithoutAnMdiAreaChildrenAreTopLevelWindowsPlacedOnTheScreen) {
  Form* window = openRegmov();
  EXPECT_TRUE(window->isWindow());
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QSize free = screen.size() - window->frameGeometry().size();
  EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(free.width() / 2, free.height() / 8));
}

TEST(Placement, CentredAndEntryRuleUseWholeNumberDivision) {
  EXPECT_EQ(PlacementFor(Placement::Centred, QSize(301, 201), QSize(1000, 800)), QPoint(349, 299));
  EXPECT_EQ(PlacementFor(Placement::EntryRule, QSize(301, 201), QSize(1000, 800)), QPoint(349, 74));
  EXPECT_EQ(PlacementFor(Placement::AsDesigned, QSize(301, 201), QSize(1000, 800)), QPoint(-1, -1));
  // Larger than the area: never above its top or left of its left edge.
  EXPECT_EQ(PlacementFor(Placement::EntryRule, QSize(700, 900), QSize(1000, 800)), QPoint(150, 0));
  EXPECT_EQ(PlacementFor(Placement::Centred, QSize(1200, 900), QSize(1000, 800)), QPoint(0, 0));
}

TEST_F(WindowsTest, CommandKeysOpenTheirWindowsAsRegistered) {
  RegisterWindowCommand<REGMOV>("t1", "REGMOV", OpenMode::Child);
  RegisterWindowCommand<LISTAMOV>("t2", "LISTAMOV", OpenMode::Modal);
  ASSERT_NE(FindWindowCommand("t2"), nullptr);
  EXPECT_EQ(FindWindowCommand("t2")->mode, OpenMode::Modal);

  EXPECT_TRUE(RunWindowCommand("t1"));
  EXPECT_TRUE(RunWindowCommand("t1"));
  EXPECT_EQ(OpenForms().size(), 1);
  EXPECT_EQ(REGMOV::loads, 1);

  bool openWhileModal = false;
  modals.expect("LISTAMOV", [&](Form& list) {
    openWhileModal = FindOpenWindow("LISTAMOV") == &list;
    Click(list, "command1");
  });
  EXPECT_TRUE(RunWindowCommand("t2"));  // returns once the modal window has closed
  EXPECT_TRUE(openWhileModal);
  EXPECT_EQ(FindOpenWindow("LISTAMOV"), nullptr);

  EXPECT_FALSE(RunWindowCommand("zz"));
  EXPECT_EQ(FindWindowCommand("zz"), nullptr);
}

TEST_F(WindowsTest, RegisteredWindowsOpenByTheirNameInTheCallersMode) {
  RegisterWindowCommand<LISTAMOV>("t3", "LISTAMOV", OpenMode::Child);
  modals.expect("LISTAMOV", [](Form& list) { Click(list, "command1"); });
  EXPECT_TRUE(OpenRegisteredWindow("LISTAMOV", OpenMode::Modal));  // returns once it closed
  EXPECT_EQ(modals.seen(), QStringList{"LISTAMOV"});
  EXPECT_EQ(FindOpenWindow("LISTAMOV"), nullptr);

  UnregisterWindowCommand("t3");
  EXPECT_EQ(FindWindowCommand("t3"), nullptr);
  EXPECT_FALSE(OpenRegisteredWindow("LISTAMOV", OpenMode::Modal));
  EXPECT_EQ(modals.seen().size(), 1);
}

TEST_F(WindowsTest, TheCloseBoxClosesOnlyWindowsThatHaveOne) {
  FormSpec withBox{"CONBOX", "Con", 3000, 1500};
  FormSpec withoutBox{"SENZABOX", "Senza", 3000, 1500};
  withoutBox.closeBox = false;
  Form* closable = OpenWindow("CONBOX", [&] { return new Form(withBox, {}); }, OpenMode::Child);
  Form* fixed = OpenWindow("SENZABOX", [&] { return new Form(withoutBox, {}); }, OpenMode::Child);
  EXPECT_TRUE(closable->close());
  EXPECT_FALSE(fixed->close());
  ProcessEvents();
  EXPECT_EQ(FindOpenWindow("CONBOX"), nullptr);
  EXPECT_EQ(FindOpenWindow("SENZABOX"), fixed);
  fixed->unload();
  EXPECT_EQ(FindOpenWindow("SENZABOX"), nullptr);
}

} // namespace
} // namespace zenfo::test
