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
#include "common/ui/forms/amount_field.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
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

// The page of `tabs` that holds `control`, or none.
QWidget* pageHolding(QTabWidget* tabs, QWidget* control) {
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->widget(i)->isAncestorOf(control)) return tabs->widget(i);
  return nullptr;
}

// On every page of every tab strip of `w`, each date and amount field left half typed, then
// another page's tab clicked, as an operator does: one box at most, the field's page back in front
// with the focus in the field, and the refusal said in words (an amount's to a screen reader too).
// The number of fields tried goes into `tried`.
void checkPagesNeverTrap(Form& w, MessageScript& messages, std::set<std::string>& faults, int& tried) {
  const auto fault = [&](const QString& field, const QString& what) {
    faults.insert((w.name() + u' ' + field + QStringLiteral(": ") + what).toStdString());
  };
  for (const QString& strip : w.controlNames()) {
    auto* tabs = qobject_cast<QTabWidget*>(w.control(strip));
    if (!tabs || tabs->count() < 2 || !tabs->isVisibleTo(&w) || !tabs->isEnabled()) continue;
    for (const QString& name : w.controlNames()) {
      auto* edit = qobject_cast<QLineEdit*>(w.control(name));
      QWidget* page = edit ? pageHolding(tabs, edit) : nullptr;
      if (!page || edit->isReadOnly() || !edit->isEnabled() || !tabs->isTabEnabled(tabs->indexOf(page))) continue;
      auto* amount = qobject_cast<AmountField*>(edit);
      const int other = (tabs->indexOf(page) + 1) % tabs->count();
      if (!tabs->isTabEnabled(other)) continue;
      tabs->setCurrentWidget(page);
      processEvents();
      if (!edit->isVisible()) continue;  // hidden on its page until something else is chosen
      focusControl(w, name);
      if (w.focusedControl() != name) continue;  // a neighbour's rule kept the focus
      // A date field takes its mask as it is entered.
      const bool date = edit->inputMask().startsWith(QStringLiteral("99/99/9999"));
      if (!date && !amount) continue;
      typeText(w, name, amount ? QStringLiteral("25..82") : QStringLiteral("1205"));
      ++tried;
      messages.clear();
      const QRect tab = tabs->tabBar()->tabRect(other);
      clickAt(w, tabs->tabBar()->mapTo(&w, tab.center()));
      for (int turn = 0; turn < 5; ++turn) processEvents();
      if (messages.shown().size() > 1)
        fault(name, QStringLiteral("%1 boxes after another page's tab").arg(messages.shown().size()));
      if (tabs->currentWidget() != page) fault(name, QStringLiteral("its page not brought back"));
      if (w.focusedControl() != name) fault(name, QStringLiteral("the focus on %1").arg(w.focusedControl()));
      if (amount && amount->accessibleDescription() != AmountField::RefusedWords)
        fault(name, QStringLiteral("no word for a screen reader: \"%1\"").arg(amount->accessibleDescription()));
      if (messages.shown().empty() && messages.beeps() == 0) fault(name, QStringLiteral("refused without a sound"));
      // Put right, the field lets the operator on.
      edit->clear();
      if (date) edit->setInputMask(QString());
      processEvents();
    }
  }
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

// A half-typed date or amount on one page, then another page's tab clicked: the operator is told
// once and brought back to the field, never left in a loop of boxes; the window closes afterwards,
// and nothing is written.
TEST_F(RegisteredWindowsTest, AFieldRefusedOnOnePageNeverTrapsTheOperatorOnAnother) {
  startProgram();
  if (HasFatalFailure()) return;
  std::set<std::string> faults;
  int tried = 0, windows = 0;
  for (const QString& key : menuCommandKeys()) {
    const WindowRegistration* registration = chosenRegistration(key);
    if (!registration) continue;
    SCOPED_TRACE(key.toStdString());
    chooseModelCompany();
    const auto filesBefore = dataFolderFiles();
    const auto check = [&](Form& shown) {
      const int before = tried;
      checkPagesNeverTrap(shown, messages, faults, tried);
      windows += tried > before;
      messages.clear();
    };
    if (registration->mode == OpenMode::Modal) {
      modals.expect(registration->window, [&](Form& shown) {
        for (int turn = 0; turn < 50 && QApplication::activeWindow() != &shown; ++turn) processEvents();
        check(shown);
        shown.unload();
      });
      DispatchMenuCommand(key);
      processEvents();
    } else {
      DispatchMenuCommand(key);
      processEvents();
      QPointer<Form> shown = findOpenWindow(registration->window);
      ASSERT_NE(shown, nullptr);
      check(*shown);
      // Closed by its close box.
      if (auto* sub = qobject_cast<QMdiSubWindow*>(shown->parentWidget())) sub->close();
      processEvents();
      if (!isClosed(shown)) faults.insert((registration->window + QStringLiteral(": its close box does not close it")).toStdString());
      if (!isClosed(shown)) shown->unload();
      processEvents();
    }
    if (dataFolderFiles() != filesBefore) faults.insert((registration->window + QStringLiteral(": wrote files")).toStdString());
  }
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
  EXPECT_GT(windows, 3);
  EXPECT_GT(tried, 10);
  std::cout << tried << " fields tried in " << windows << " windows with pages" << std::endl;
}

// Pastes into the fields that refuse a sign or a length, or take digits only, by key: each taken
// as the keys would take it, or refused whole with a beep and a word on screen and for a screen
// reader, the field as it was; never stored otherwise.
TEST_F(RegisteredWindowsTest, APasteObeysTheRulesAKeyObeys) {
  startProgram();
  if (HasFatalFailure()) return;
  chooseModelCompany();
  struct Paste {
    const char* command;
    const char* window;
    const char* field;
    const char* pasted;
    const char* taken;  // what the field holds after the paste; null: refused whole
    const char* words;  // the words of a refusal
  } pastes[] = {
      {"o1", "REGMOVCC", "text3", "-1.234,56", nullptr, "Qui l'importo non può essere negativo"},
      {"o1", "REGMOVCC", "text3", "\u20AC -1.234,56", nullptr, "Qui l'importo non può essere negativo"},
      {"o1", "REGMOVCC", "text4", "-50", nullptr, "Qui l'importo non può essere negativo"},
      {"o1", "REGMOVCC", "text3", "1.234,56", "1.234,56", nullptr},
      {"e10", "REGCRED", "text1", "-1.234,56", nullptr, "Qui l'importo non può essere negativo"},
      {"e10", "REGCRED", "text1", "\u20AC -1.234,56", nullptr, "Qui l'importo non può essere negativo"},
      {"e10", "REGCRED", "text1", "-50", nullptr, "Qui l'importo non può essere negativo"},
      {"g2", nullptr, "text7", "IT01234567897", "01234567897", nullptr},
      {"g2", nullptr, "text7", "IT 01234567897", "01234567897", nullptr},
      {"g2", nullptr, "text7", " 01234567897 ", "01234567897", nullptr},
      {"g2", nullptr, "text7", "0123456789A", nullptr, "Il campo accetta solo cifre"},
      {"g2", nullptr, "text7", "012345678970", nullptr, "Il campo accetta al massimo 11 caratteri"},
  };
  for (const Paste& p : pastes) {
    SCOPED_TRACE(std::string(p.command) + " " + p.field + " \"" + p.pasted + "\"");
    const WindowRegistration* registration = chosenRegistration(QString::fromLatin1(p.command));
    ASSERT_NE(registration, nullptr);
    if (p.window) {
      EXPECT_EQ(registration->window, QString::fromLatin1(p.window));
    }
    DispatchMenuCommand(QString::fromLatin1(p.command));
    processEvents();
    QPointer<Form> w = findOpenWindow(registration->window);
    ASSERT_NE(w, nullptr);
    auto* edit = qobject_cast<QLineEdit*>(controlNamed(*w, p.field));
    ASSERT_NE(edit, nullptr);
    if (!edit->isEnabled()) {
      // The bank window takes one side at a time: the other side's option first.
      for (const char* option : {"Option2", "Option1"}) {
        if (edit->isEnabled()) break;
        if (w->has(option)) click(*w, option);
      }
    }
    ASSERT_TRUE(edit->isEnabled());
    focusControl(*w, p.field);
    ASSERT_EQ(w->focusedControl(), QString::fromLatin1(p.field));
    edit->clear();
    messages.clear();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(p.pasted));
    pressKey(*w, p.field, Qt::Key_V, Qt::ControlModifier);
    if (p.taken) {
      EXPECT_EQ(edit->text(), QString::fromUtf8(p.taken));
      EXPECT_EQ(messages.beeps(), 0);
    } else {
      EXPECT_EQ(edit->text(), QString());
      EXPECT_GT(messages.beeps(), 0);
      EXPECT_EQ(edit->accessibleDescription(), QString::fromUtf8(p.words));
      EXPECT_EQ(edit->toolTip(), QString::fromUtf8(p.words));
    }
    w->unload();
    processEvents();
  }
  // A number an earlier version stored against today's rules stays editable: a change is refused
  // for what it adds, not for what the field already held.
  DispatchMenuCommand(QStringLiteral("g2"));
  processEvents();
  QPointer<Form> w = findOpenWindow(chosenRegistration(QStringLiteral("g2"))->window);
  ASSERT_NE(w, nullptr);
  auto* vat = qobject_cast<QLineEdit*>(controlNamed(*w, "text7"));
  vat->setText(QStringLiteral("0123-4567890"));
  focusControl(*w, "text7");
  vat->end(false);
  messages.clear();
  pressKey(*w, "text7", Qt::Key_Backspace);
  EXPECT_EQ(vat->text(), QStringLiteral("0123-456789"));
  EXPECT_EQ(messages.beeps(), 0);
  typeText(*w, "text7", QStringLiteral("X"));
  EXPECT_EQ(vat->text(), QStringLiteral("0123-456789"));
  w->unload();
  processEvents();
}

} // namespace
} // namespace zenfo::test
