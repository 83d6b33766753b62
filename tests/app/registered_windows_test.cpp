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
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <iostream>
#include <map>
#include <set>

namespace zenfo::test {
namespace {

class RegisteredWindowsTest : public StartupTest {
 protected:
  // The program started on a fresh installation, every window registered, the main window active.
  void startProgram() {
    install();
    installProgramHooks();
    ASSERT_EQ(load(), LoadOutcome::Running);
    registerAllWindows();
    main->refreshCommandStates();
    activateWindow(main.get());
  }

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
  startProgram();
  if (HasFatalFailure()) return;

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

// Every file of the data folder and its bytes, to show that nothing was written.
std::map<QString, QByteArray> dataFolderFiles() {
  std::map<QString, QByteArray> files;
  QDirIterator it(DataPath, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    if (file.open(QIODevice::ReadOnly)) files[file.fileName()] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
  }
  return files;
}

// An operator who moves on with Enter, in the entry windows with the model company: Enter in
// each field of a half-typed card registers nothing, asks nothing and leaves every field as it
// was; "&Registra" still registers, clicked or answering Enter itself.
TEST_F(RegisteredWindowsTest, EnterInAnEntryWindowsFieldRegistersNothing) {
  startProgram();
  if (HasFatalFailure()) return;
  chooseModelCompany();

  // Customers, suppliers, bank accounts, receipts, the chart, bank movements, assets, amounts
  // outside VAT.
  for (const char* key : {"g2", "h2", "o4", "b5", "d1", "o1", "sc1", "b8"}) {
    SCOPED_TRACE(key);
    const WindowRegistration* registration = chosenRegistration(QString::fromLatin1(key));
    ASSERT_NE(registration, nullptr);
    DispatchMenuCommand(QString::fromLatin1(key));
    processEvents();
    QPointer<Form> w = findOpenWindow(registration->window);
    ASSERT_NE(w, nullptr);
    // Half a card: the field that opens with the focus holds a name.
    if (auto* opening = qobject_cast<QLineEdit*>(QApplication::focusWidget()); opening && opening->inputMask().isEmpty())
      typeText(*w, w->focusedControl(), QStringLiteral("Invio Prova"));
    const auto filesBefore = dataFolderFiles();
    QStringList tried;
    for (const QString& name : w->controlNames()) {
      auto* edit = qobject_cast<QLineEdit*>(w->control(name));
      if (!edit || edit->isReadOnly() || !edit->isEnabled() || !edit->isVisibleTo(w)) continue;
      focusControl(*w, name);
      if (w->focusedControl() != name) continue;  // a neighbour's rule kept the focus
      tried << name;
      std::map<QString, QString> texts;
      for (const QString& other : w->controlNames())
        if (qobject_cast<QLineEdit*>(w->control(other))) texts[other] = w->text(other);
      messages.clear();
      pressKey(*w, name, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      ASSERT_FALSE(isClosed(w)) << name.toStdString();
      EXPECT_EQ(messages.prompts(), QStringList()) << name.toStdString();
      for (const auto& [other, text] : texts)
        EXPECT_EQ(w->text(other), text) << "Enter in " << name.toStdString() << " changed " << other.toStdString();
    }
    EXPECT_FALSE(tried.isEmpty());
    EXPECT_TRUE(dataFolderFiles() == filesBefore) << "Enter in " << tried.join(u' ').toStdString();
    w->unload();
    processEvents();
  }
}

TEST_F(RegisteredWindowsTest, RegistraRegistersClickedOrOnEnter) {
  startProgram();
  if (HasFatalFailure()) return;
  chooseModelCompany();

  for (const bool byEnter : {false, true}) {
    SCOPED_TRACE(byEnter ? "Enter" : "click");
    DispatchMenuCommand(QStringLiteral("d1"));
    processEvents();
    QPointer<Form> w = findOpenWindow(QStringLiteral("RPC"));
    ASSERT_NE(w, nullptr);
    click(*w, "Option1");  // a mastro, which needs no other choice
    typeText(*w, "text1", byEnter ? QStringLiteral("Spese invio") : QStringLiteral("Spese clic"));
    const auto filesBefore = dataFolderFiles();
    if (byEnter) {
      focusControl(*w, "command1");
      pressKey(*w, "command1", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    } else {
      click(*w, "command1");
    }
    processEvents();
    EXPECT_FALSE(dataFolderFiles() == filesBefore);
    EXPECT_EQ(w->text("text1"), QString());  // cleared for the next account
    w->unload();
    processEvents();
  }
}

} // namespace
} // namespace zenfo::test
