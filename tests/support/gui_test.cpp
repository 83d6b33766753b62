#include "support/gui_test.h"

#include "common/forms/framework_faults.h"
#include "common/ui/forms/hint_line.h"
#include "common/ui/forms/window_commands.h"
#include "common/ui/forms/windows.h"
#include "common/globals.h"
#include "common/ui/gui_services.h"
#include "support/working_context.h"

#include <QApplication>
#include <QClipboard>
#include <cstdio>

namespace zenfo::test {

void ensureApplication() {
  if (QApplication::instance()) return;
  // A control name or a registration that is wrong fails the test that made it, in every build.
  setStrictFrameworkChecks(true);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The offscreen platform says so at every window brought to the front.
  static QtMessageHandler previous = nullptr;
  previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("does not support raise()"))) return;
    if (previous) {
      previous(type, context, text);
    } else {
      fprintf(stderr, "%s\n", qPrintable(text));
    }
  });
  static int argc = 1;
  static char name[] = "tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  installGuiServices();
}

GuiTest::GuiTest() : savedRegistrations_(takeWindowRegistrations()) {
  setFormDefectHandler([](const QString& defect) { throw FormDefect(defect.toStdString()); });
  useYear(QStringLiteral("2016"));
  TodayText = QStringLiteral("15/05/2016");
  setCurrentDateForTests(QDate(2016, 5, 15));
  setMdiArea(nullptr);
  ClearStatusHint();
  QApplication::clipboard()->clear();
}

void GuiTest::closeWindows() {
  for (Form* form : openForms()) form->unload();
  processEvents();
}

GuiTest::~GuiTest() {
  closeWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  setMdiArea(nullptr);
  ClearStatusHint();
  restoreWindowRegistrations(std::move(savedRegistrations_));
  // While the temporary folders still exist: the handles the test left open are closed there.
  context.restore();
  EXPECT_TRUE(modals.allUsed()) << "a modal window the test expected never appeared";
}

} // namespace zenfo::test
