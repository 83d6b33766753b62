#include "support/gui_test.h"

#include "common/forms/framework_faults.h"
#include "common/forms/hint_line.h"
#include "common/forms/window_commands.h"
#include "common/forms/windows.h"
#include "common/globals.h"

#include <QApplication>
#include <QClipboard>
#include <cstdio>

namespace zenfo::test {

void EnsureApplication() {
  if (QApplication::instance()) return;
  // A control name or a registration that is wrong fails the test that made it, in every build.
  SetStrictFrameworkChecks(true);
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
}

GuiTest::GuiTest()
    : savedWorkYear_(WorkYear),
      savedTodayText_(TodayText),
      savedLookupText_(LookupText),
      savedLookupResult_(LookupResult),
      savedRegistrations_(TakeWindowRegistrations()),
      savedDefectHandler_(setFormDefectHandler([](const QString& defect) { throw FormDefect(defect.toStdString()); })) {
  WorkYear = QStringLiteral("2016");
  TodayText = QStringLiteral("15/05/2016");
  SetCurrentDateForTests(QDate(2016, 5, 15));
  SetMdiArea(nullptr);
  ClearStatusHint();
  QApplication::clipboard()->clear();
}

GuiTest::~GuiTest() {
  for (Form* form : OpenForms()) form->unload();
  ProcessEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  WorkYear = savedWorkYear_;
  TodayText = savedTodayText_;
  LookupText = savedLookupText_;
  LookupResult = savedLookupResult_;
  SetCurrentDateForTests(QDate());
  ClearStatusHint();
  RestoreWindowRegistrations(std::move(savedRegistrations_));
  setFormDefectHandler(savedDefectHandler_);
  EXPECT_TRUE(modals.allUsed()) << "a modal window the test expected never appeared";
}

} // namespace zenfo::test
