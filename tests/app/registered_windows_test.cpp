// Every command of the menus over the program's own registry: each registered command opens
// its window in its mode, once, under the window's name, with the focus where typing goes once
// the window is open and active in the main window (where the window's description names the
// control that opens with the focus, that one), and where a key typed replaces the value the
// field was preset with. Commands whose window is not in the program yet
// are listed, not failed.
#include "app/program_hooks.h"
#include "app/register_all_windows.h"
#include "shell/ui/command_table.h"
#include "shell/ui/dispatch.h"
#include "startup_fixture.h"
#include "support/typing_target.h"
#include "support/window_driver.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <iostream>
#include <set>

namespace zenfo::test {
namespace {

class RegisteredWindowsTest : public StartupTest {
 protected:
  static int openNamed(const QString& window) {
    int count = 0;
    for (Form* form : openForms()) count += form->objectName() == window;
    return count;
  }

  // The focus as the program leaves it in the window just opened: in the window, where typing
  // goes, on the control its description names where it names one.
  static void checkOpeningFocus(Form& form, std::set<std::string>& faults) {
    bool anyInput = false;
    for (const QString& name : form.controlNames()) {
      const QWidget* w = form.control(name);
      anyInput = anyInput || (w->isVisibleTo(&form) && w->focusPolicy() != Qt::NoFocus && typingReaches(w));
    }
    if (!anyInput) return;  // a window that only shows
    QWidget* focused = QApplication::focusWidget();
    auto fault = [&](const QString& what) { faults.insert((form.name() + QStringLiteral(": ") + what).toStdString()); };
    if (!focused || !form.isAncestorOf(focused)) {
      fault(QStringLiteral("opens without the focus (it is on %1)")
                .arg(focused ? QString::fromLatin1(focused->metaObject()->className()) + u' ' + focused->objectName()
                             : QStringLiteral("nothing")));
      return;
    }
    const QString control = form.focusedControl();
    if (!typingReaches(focused))
      fault(QStringLiteral("opens with the focus on %1 (a %2), where typing does nothing")
                .arg(control, QString::fromLatin1(focused->metaObject()->className())));
    const auto it = openingFocusNamed().find(form.name());
    if (it != openingFocusNamed().end() && control != it->second)
      fault(QStringLiteral("opens with the focus on %1 instead of %2").arg(control, it->second));
  }

  // A key typed at the window just opened lands in the focused field and replaces the value it
  // was preset with: a plain field holds it selected, a masked one overwrites from its first
  // place (a date preset with the year, "__/__/2026", takes the day first).
  static void checkTypingReplacesPreset(Form& form, std::set<std::string>& faults) {
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!edit || edit->isReadOnly() || !form.isAncestorOf(edit)) return;
    const bool masked = !edit->inputMask().isEmpty();
    const QString before = masked ? edit->displayText() : edit->text();
    if (before.isEmpty()) return;  // nothing preset to replace
    // A character of the preset's kind that differs from its first one: a digit over a number
    // or a mask's blank, a letter over a letter ("S" or "N" answers).
    const QChar first = before.at(0);
    QString key = QStringLiteral("1");
    if (first == u'1') key = QStringLiteral("2");
    if (first.isLetter()) key = first.toUpper() == u'S' ? QStringLiteral("N") : QStringLiteral("S");
    typeText(form, form.focusedControl(), key);
    const QString after = masked ? edit->displayText() : edit->text();
    const bool replaced = masked ? after.startsWith(key, Qt::CaseInsensitive) && after.mid(1) == before.mid(1)
                                 : after.compare(key, Qt::CaseInsensitive) == 0;
    if (!replaced)
      faults.insert((form.name() + QStringLiteral(": \"") + key + QStringLiteral("\" typed at ") + form.focusedControl() +
                     QStringLiteral(" holding \"") + before + QStringLiteral("\" leaves \"") + after + u'"')
                        .toStdString());
  }
};

TEST_F(RegisteredWindowsTest, EveryRegisteredCommandOpensItsWindowInItsModeOnce) {
  install();
  installProgramHooks();
  ASSERT_EQ(load(), LoadOutcome::Running);
  registerAllWindows();
  main->refreshCommandStates();
  activateWindow(main.get());

  std::set<std::string> focusFaults;

  QStringList withoutWindow;
  int opened = 0;
  for (const QString& key : menuCommandKeys()) {
    SCOPED_TRACE(key.toStdString());
    const WindowRegistration* registration = chosenRegistration(key);
    if (!registration) {
      withoutWindow << key;
      continue;
    }
    const QString window = registration->window;
    const OpenMode mode = registration->mode;
    chooseModelCompany();  // again after "Scelta azienda", whose hand-over closes the year's files
    messages.clear();
    ++opened;

    if (mode == OpenMode::Modal) {
      QString name;
      bool child = true;
      modals.expect(window, [&](Form& shown) {
        name = shown.objectName();
        child = qobject_cast<QMdiSubWindow*>(shown.parentWidget()) != nullptr;
        // The focus as it stands once the dialog is the active window.
        for (int turn = 0; turn < 50 && QApplication::activeWindow() != &shown; ++turn) processEvents();
        checkOpeningFocus(shown, focusFaults);
        checkTypingReplacesPreset(shown, focusFaults);
        shown.unload();
      });
      DispatchMenuCommand(key);
      processEvents();
      EXPECT_EQ(name, window);
      EXPECT_FALSE(child);
      EXPECT_EQ(openNamed(window), 0);  // closed by the time the dispatch returns
      EXPECT_TRUE(modals.allUsed());
    } else {
      DispatchMenuCommand(key);
      processEvents();
      Form* shown = findOpenWindow(window);
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(shown->objectName(), window);
      auto* sub = qobject_cast<QMdiSubWindow*>(shown->parentWidget());
      ASSERT_NE(sub, nullptr);
      EXPECT_EQ(sub->mdiArea(), main->mdiArea());
      EXPECT_EQ(main->mdiArea()->activeSubWindow(), sub);
      checkOpeningFocus(*shown, focusFaults);
      checkTypingReplacesPreset(*shown, focusFaults);
      DispatchMenuCommand(key);  // a second time only brings it back
      processEvents();
      EXPECT_EQ(findOpenWindow(window), shown);
      EXPECT_EQ(openNamed(window), 1);
      shown->unload();
      processEvents();
    }
    EXPECT_EQ(messages.beeps(), 0);
  }

  for (const std::string& fault : focusFaults) ADD_FAILURE() << fault;
  EXPECT_GT(opened, 0);
  EXPECT_EQ(opened + withoutWindow.size(), menuCommandKeys().size());
  std::cout << "Commands with no window yet (" << withoutWindow.size() << "): "
            << withoutWindow.join(QLatin1Char(' ')).toStdString() << std::endl;
}

} // namespace
} // namespace zenfo::test
