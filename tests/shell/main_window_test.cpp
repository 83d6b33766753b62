// The main window: the toolbar's buttons, the exit, the status bar's labels and layout.
#include "shell/ui/MDIForm1.h"

#include "common/ui/MESSAGG.h"
#include "common/ui/forms/hint_line.h"
#include "common/forms/twips.h"
#include "common/globals.h"
#include "shell/ui/exit_program.h"
#include "shell/status_bar.h"
#include "shell/ui/toolbar.h"
#include "shell/ui/window_parameters.h"
#include "shell_test.h"
#include "support/working_context.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>

namespace zenfo::test {
namespace {

class MainWindowTest : public ShellTest {
 protected:
  void clickButton(int index) {
    QAbstractButton* button = main->toolbarButton(index);
    ASSERT_NE(button, nullptr) << index;
    button->click();
    processEvents();
  }
  QWidget* statusPart(const char* name) { return main->findChild<QWidget*>(QLatin1String(name)); }
  void mouse(const char* label, QEvent::Type type) {
    QWidget* target = statusPart(label);
    const QPointF at = QPointF(target->rect().center());
    QMouseEvent event(type, at, at, QPointF(target->mapToGlobal(at.toPoint())), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }
  void click(const char* label) {
    mouse(label, QEvent::MouseButtonPress);
    mouse(label, QEvent::MouseButtonRelease);
  }
};

TEST_F(MainWindowTest, TheWindowCarriesItsTitleToolbarAndStatusBar) {
  EXPECT_EQ(main->windowTitle(), " Zenfo 9 - Contabilità Redidaduzodi  ");
  EXPECT_EQ(mainWindow(), main.get());
  EXPECT_EQ(mdiArea(), main->mdiArea());
  // Every button tells what it does when the pointer rests on it; they stand left to right,
  // none over another.
  int previousRight = 0;
  for (const ToolbarButton& b : toolbarButtons()) {
    QAbstractButton* button = main->toolbarButton(b.index);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->toolTip().isEmpty()) << b.index;
    EXPECT_GE(button->x(), previousRight);
    previousRight = button->x() + button->width();
  }

  // The hint line is the status bar's first label, and goes with it.
  ShowSearchHint();
  EXPECT_EQ(static_cast<QLabel*>(statusPart("Label1"))->text(), "F5 ricerca facilitata");
  main->setStatusBarVisible(false);
  EXPECT_FALSE(statusPart("Label1")->isVisible());
  main->setToolbarVisible(false);
  EXPECT_FALSE(statusPart("Picture5")->isVisible());
}

TEST_F(MainWindowTest, ToolbarButtonsOpenTheirWindowsThroughTheDispatch) {
  registerStandIns();
  const std::vector<std::pair<int, QString>> buttons = {
      {3, "RIEP1"}, {5, "AGENDA"}, {6, "NOTES"}, {7, "Parges"}, {8, "LISTAPC"}, {13, "mcfv"},
      {14, "MCFA"}, {15, "mccv"},  {16, "MCCA"}, {19, "mcco"},  {20, "mcyy"}};
  for (const auto& [index, window] : buttons) {
    SCOPED_TRACE(index);
    ShowSearchHint();
    clickButton(index);
    EXPECT_EQ(hintLineText(), "");
    Form* opened = findWindow(window);
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(subWindowOf(opened), nullptr);
  }
  // All child windows, opened side by side; a second click only brings its window back.
  EXPECT_EQ(main->mdiArea()->subWindowList().size(), 11);
  clickButton(13);
  EXPECT_EQ(TestWindow::loads.value("mcfv"), 1);
  EXPECT_EQ(main->mdiArea()->activeSubWindow(), subWindowOf(findWindow("mcfv")));
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(MainWindowTest, TheBackupButtonWaitsForTheOtherWindowsWithItsOwnText) {
  registerStandIns();
  clickButton(13);
  subWindowOf(findWindow("mcfv"))->showMinimized();
  clickButton(21);
  EXPECT_EQ(messages.beeps(), 1);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].prompt,
            "Le finestre non risultano tutte chiuse. Per effettuare il backup chiudere le finestre.");
  EXPECT_EQ(messages.shown()[0].style, 48);
  EXPECT_EQ(messages.shown()[0].title, "Zenfo");
  EXPECT_EQ(findWindow("BACK1"), nullptr);

  findWindow("mcfv")->unload();
  processEvents();
  bool child = true;
  modals.expect("BACK1", [&](Form& backup) {
    child = subWindowOf(&backup) != nullptr;
    backup.unload();
  });
  clickButton(21);
  EXPECT_FALSE(child);
  EXPECT_EQ(modals.seen(), QStringList{"BACK1"});
}

TEST_F(MainWindowTest, ArrangingPutsTheChildWindowsInACascade) {
  registerStandIns();
  for (int index : {13, 14, 15}) clickButton(index);
  for (const QString& name : {QStringLiteral("mcfv"), QStringLiteral("MCFA"), QStringLiteral("mccv")})
    subWindowOf(findWindow(name))->move(10, 10);
  clickButton(1);
  QList<QPoint> places;
  for (QMdiSubWindow* sub : main->mdiArea()->subWindowList()) places << sub->pos();
  ASSERT_EQ(places.size(), 3);
  std::sort(places.begin(), places.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); });
  for (int i = 1; i < places.size(); ++i) {
    EXPECT_GT(places[i].x(), places[i - 1].x());
    EXPECT_GT(places[i].y(), places[i - 1].y());
  }
}

TEST_F(MainWindowTest, WithoutACalculatorTheOperatorIsTold) {
  QTemporaryDir emptyFolder;
  const QByteArray savedPath = qgetenv("PATH");
  qputenv("PATH", emptyFolder.path().toLocal8Bit());
  clickButton(2);
  qputenv("PATH", savedPath);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].prompt,
            "Nessuna calcolatrice installata. Installare uno di questi programmi: gnome-calculator, kcalc, "
            "galculator, mate-calc, xcalc, qalculate-gtk.");
  EXPECT_EQ(messages.shown()[0].style, 48);
}

TEST_F(MainWindowTest, ExitWithOnlyTheMainWindowGoesStraightToTheShutdown) {
  clickButton(0);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(messages.beeps(), 0);
  EXPECT_EQ(hookCalls, (QStringList{"shut down", "end"}));
}

TEST_F(MainWindowTest, ExitWithAWindowOpenAsksWithNoPresetAndNoLeavesEverythingOpen) {
  registerStandIns();
  clickButton(13);
  subWindowOf(findWindow("mcfv"))->showMinimized();
  processEvents();

  // The real message box: its focus starts on "NO", and Enter takes it.
  const MessageHandler scripted = setMessageHandler(runMessageWindow);
  QString prompt, title, focus;
  modals.expect("MESSAGG", [&](Form& box) {
    prompt = box.text("Label1");
    title = box.windowTitle();
    focus = focusedControl(box);
    pressKey(box, focusedControl(box), Qt::Key_Return);
  });
  EXPECT_FALSE(ExitProgram());
  setMessageHandler(scripted);
  EXPECT_EQ(prompt, "Le finestre non risultano tutte chiuse. Terminare Zenfo");
  EXPECT_EQ(title, "Zenfo");
  EXPECT_EQ(focus, "Command3");
  EXPECT_GE(messages.beeps(), 1);
  EXPECT_TRUE(hookCalls.isEmpty());
  EXPECT_NE(findWindow("mcfv"), nullptr);

  // The close box asks the same; "NO" keeps the main window.
  messages.clear();
  main->close();
  processEvents();
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].style, 292);
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_TRUE(main->isVisible());
  EXPECT_TRUE(hookCalls.isEmpty());

  // "SI" goes on to the shutdown.
  messages.answerNext(AnswerYes);
  main->close();
  EXPECT_EQ(hookCalls, (QStringList{"shut down", "end"}));
}

// A window whose close would lose what it holds, as the diary's does with a day too long to
// store: its close rule asks first.
class AsksBeforeClosing : public Form {
 public:
  AsksBeforeClosing() : Form(FormSpec{"DIARIO", "Diario", 3000, 1500}, {ctl::text("text1", 120, 120, 1500, 285)}) {}

 protected:
  bool queryClose() override {
    return ShowMessage(QStringLiteral("Chiudendo andrà perso. Chiudere comunque?"), 292, QStringLiteral("Diario")) ==
           AnswerYes;
  }
};

TEST_F(MainWindowTest, TheExitAsksEachWindowsCloseRuleAndItsNoKeepsTheProgram) {
  const QPointer<Form> diary = openWindow("DIARIO", [] { return new AsksBeforeClosing; }, OpenMode::Child);
  // A window without a close box has no rule of its own to ask: it never holds the exit up.
  FormSpec fixed{"FISSA", "Fissa", 3000, 1500};
  fixed.closeBox = false;
  openWindow("FISSA", [fixed] { return new Form(fixed, {}); }, OpenMode::Child);
  processEvents();

  messages.answerNext(AnswerYes);  // the program's own question; the window's gets "NO"
  EXPECT_FALSE(ExitProgram());
  EXPECT_EQ(messages.prompts(),
            (QStringList{ExitQuestionText, QStringLiteral("Chiudendo andrà perso. Chiudere comunque?")}));
  EXPECT_TRUE(hookCalls.isEmpty());
  ASSERT_FALSE(diary.isNull());
  EXPECT_FALSE(diary->isClosed());
  EXPECT_TRUE(diary->isVisible());

  messages.clear();
  messages.answerNext(AnswerYes);
  messages.answerNext(AnswerYes);
  EXPECT_TRUE(ExitProgram());
  EXPECT_EQ(messages.prompts().size(), 2);
  EXPECT_EQ(hookCalls, (QStringList{"shut down", "end"}));
}

TEST(StatusBarPlaces, StandAroundTheMiddleOfTheWindow) {
  const StatusBarPlaces p = statusBarPlacesFor(12000);
  EXPECT_EQ((std::vector<double>{p.line1, p.line2, p.label2, p.line5, p.line3, p.label3, p.line6, p.line4, p.label4}),
            (std::vector<double>{5040, 5049, 5160, 6000, 6009, 6120, 6960, 6969, 7200}));
  // Half of an odd width is not rounded; nothing is clamped in a narrow window.
  EXPECT_DOUBLE_EQ(statusBarPlacesFor(12001).label2, 5160.5);
  EXPECT_DOUBLE_EQ(statusBarPlacesFor(600).line1, -660);
}

TEST_F(MainWindowTest, TheStatusBarFollowsTheWindowsWidth) {
  const int frame = main->frameGeometry().width() - main->width();
  main->resize(800 - frame, main->height());  // 12000 twips outside
  processEvents();
  const std::vector<std::pair<const char*, int>> places = {{"Line1", 336}, {"Line2", 337}, {"Label2", 344},
                                                           {"Line5", 400}, {"Line3", 401}, {"Label3", 408},
                                                           {"Line6", 464}, {"Line4", 465}, {"Label4", 480}};
  for (const auto& [name, x] : places) EXPECT_EQ(statusPart(name)->x(), x) << name;
  EXPECT_EQ(statusPart("Label1")->x(), 16);  // the hint line keeps its place

  // The company name ends inside the window, at the design width and wider.
  for (const int outer : {764, 800, 1600}) {
    SCOPED_TRACE(outer);
    main->resize(outer - frame, main->height());
    processEvents();
    const QWidget* company = statusPart("Label4");
    EXPECT_LE(company->x() + company->width(), main->width());
    EXPECT_GT(company->width(), 0);
  }
}

// A child window taller than the work area opens with its title bar at the area's top and the
// area scrolls to the rest of it.
TEST_F(MainWindowTest, AChildTallerThanTheWorkAreaStartsAtItsTopAndScrolls) {
  main->showNormal();
  main->resize(764, 483);
  processEvents();
  QMdiArea* area = main->mdiArea();
  const int tall = pixelsToTwips(area->viewport()->height() + 200);
  Form* form = openWindow("TALL", [tall] { return new Form(FormSpec{"TALL", "Alta", 4000, tall}, {}); },
                          OpenMode::Child);
  processEvents();
  QMdiSubWindow* sub = subWindowOf(form);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->y(), 0);
  EXPECT_TRUE(area->verticalScrollBar()->isVisible());
  EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
}

TEST_F(MainWindowTest, TheMainWindowOpensMaximisedFirstAndThenAsTheOperatorLeftIt) {
  MDIForm1 first;
  showMainWindow(first);
  processEvents();
  EXPECT_TRUE(first.isMaximized());
  EXPECT_EQ(first.frameGeometry(), first.screen()->availableGeometry());

  first.showNormal();
  first.setGeometry(40, 60, 900, 600);
  processEvents();
  saveMainWindowPlacement(first);
  first.hide();

  MDIForm1 next;
  showMainWindow(next);
  processEvents();
  EXPECT_FALSE(next.isMaximized());
  EXPECT_EQ(next.size(), QSize(900, 600));

  // Left maximised, it opens maximised.
  next.showMaximized();
  processEvents();
  saveMainWindowPlacement(next);
  MDIForm1 third;
  showMainWindow(third);
  processEvents();
  EXPECT_TRUE(third.isMaximized());
}

TEST_F(MainWindowTest, TheYearAndTheEmptyLabelShowTheCompanyCodeOnAClickTheNameOnADoubleClick) {
  useCompany("AB");
  main->setWorkYearLabel("2016");
  main->setCompanyLabel("Rossi Mario & C. s.n.c.");
  EXPECT_EQ(static_cast<QLabel*>(statusPart("Label2"))->text(), "2016");
  EXPECT_EQ(statusPart("Label2")->toolTip(), "Anno contabile corrente: 2016");
  EXPECT_EQ(main->companyLabelText(), "Rossi Mario & C. s.n.c.");

  click("Label2");
  click("Label3");
  click("Label4");  // a single click on the name does nothing
  EXPECT_EQ(messages.prompts(), (QStringList{"Codice azienda: AB", "Codice azienda: AB"}));
  mouse("Label4", QEvent::MouseButtonDblClick);
  ASSERT_EQ(messages.shown().size(), 3u);
  EXPECT_EQ(messages.shown()[2].style, 64);
  EXPECT_EQ(messages.shown()[2].title, "");
}

} // namespace
} // namespace zenfo::test
