/*
 * Plays an operator's mouse and keyboard against a Form by sending Qt events straight to its
 * widgets. Such events skip the window system, so the code first does that system's part: it
 * activates the window, moves the focus and picks the inner widget that takes the input. Keys pass
 * through ensureFocus to sendKey, clicks on a named control through prepareMouse to sendMouse, and
 * processEvents then runs what they set off. An unknown control name is recorded as a test failure
 * and the action is dropped.
 */
#include "support/window_driver.h"

#include "common/ui/forms/edit_popup.h"
#include "common/ui/forms/windows.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace zenfo::test {

namespace {

// The widget a mouse event on `control` lands in: an item view's or editor's viewport.
QWidget* mouseTarget(QWidget* control) {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) return area->viewport();
  return control;
}

// A real press gives the focus to a control that takes it on click; a synthetic one does not.
void giveClickFocus(QWidget* control) {
  if ((control->focusPolicy() & Qt::ClickFocus) && control->isEnabled()) control->setFocus(Qt::MouseFocusReason);
}

void sendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button) {
  const QPointF local = QPointF(target->rect().center());
  const QPointF global = QPointF(target->mapToGlobal(target->rect().center()));
  // QMouseEvent carries the buttons still held after the event, so releasing the one button leaves
  // none.
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// A compound control may hold the focus in an inner editor, and that editor must get the key. With
// the focus elsewhere the key goes to the control itself.
QWidget* keyTarget(QWidget* control) {
  QWidget* focus = QApplication::focusWidget();
  if (focus && (focus == control || control->isAncestorOf(focus))) return focus;
  return control;
}

// The release goes to the same widget as the press, even when the press moved the focus, as Tab
// does.
void sendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &release);
}

void ensureFocus(Form& form, const QString& name) {
  QWidget* control = controlNamed(form, name);
  if (!control) return;
  QWidget* focus = QApplication::focusWidget();
  if (!(focus && (focus == control || control->isAncestorOf(focus)))) focusControl(form, name);
}

} // namespace

void processEvents() {
  // What runs in one round can post further events, which the next round delivers. Nothing here
  // waits for a timer that is not yet due.
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

Form* findWindow(const QString& name) { return findOpenWindow(name); }

QWidget* controlNamed(Form& form, const QString& name) {
  QWidget* control = form.control(name);
  // EXPECT, because ASSERT needs a function returning void. The test runs on, so callers must
  // check for nullptr.
  EXPECT_NE(control, nullptr) << "window " << form.name().toStdString() << " has no control "
                              << name.toStdString();
  return control;
}

void activateWindow(QWidget* window) {
  QWidget* top = window->window();
  top->show();
  top->raise();
  top->activateWindow();
  QApplication::setActiveWindow(top);
  // Activation can arrive late from the window system. The limit of 50 keeps a platform that never
  // grants it from hanging the test.
  for (int i = 0; i < 50 && QApplication::activeWindow() != top; ++i) processEvents();
  processEvents();
}

QString focusedControl(Form& form) { return form.focusedControl(); }

void focusControl(Form& form, const QString& name) {
  QWidget* control = controlNamed(form, name);
  if (!control) return;
  // In an inactive window setFocus merely marks the widget that will get the focus later, so
  // activation comes first.
  if (QApplication::activeWindow() != form.window()) activateWindow(&form);
  control->setFocus(Qt::MouseFocusReason);
  processEvents();
}

void pressKey(Form& form, const QString& name, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  ensureFocus(form, name);
  // A Qt text field inserts the event's text, not its key code: a letter key sent with empty text
  // types nothing.
  if (QWidget* control = controlNamed(form, name)) sendKey(keyTarget(control), key, modifiers, text);
  processEvents();
}

void typeText(Form& form, const QString& name, const QString& text) {
  ensureFocus(form, name);
  QWidget* control = controlNamed(form, name);
  if (!control) return;
  for (QChar c : text) {
    // Qt's codes for printable ASCII equal the upper-case character: 'a' gives 0x41, Key_A. A
    // character such as 'è' (232) gets Key_unknown and arrives through its text.
    const int key = c.unicode() < 128 ? c.toUpper().unicode() : int(Qt::Key_unknown);
    sendKey(keyTarget(control), key, Qt::NoModifier, QString(c));
  }
  processEvents();
}

void pressF5(Form& form, const QString& name) { pressKey(form, name, Qt::Key_F5); }

void pressButtonLetter(Form& form, const QString& name) {
  auto* button = qobject_cast<QAbstractButton*>(controlNamed(form, name));
  if (!button) return;
  button->setFocus(Qt::ShortcutFocusReason);
  // animateClick emits the click from a timer, which processEvents would not wait for, so the loop
  // below keeps events running for 400 ms.
  button->animateClick();
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 400) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void pressKeypadDecimal(Form& form, const QString& name) {
  pressKey(form, name, Qt::Key_Period, Qt::KeypadModifier, QStringLiteral("."));
}

void leaveField(Form& form, const QString& name) { pressKey(form, name, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")); }

void backTabField(Form& form, const QString& name) {
  pressKey(form, name, Qt::Key_Backtab, Qt::ShiftModifier, QString());
}

namespace {

// The widget a mouse event on the control goes to, with the window brought to the front as
// the operator's click would; a left click also gives the control the focus.
QWidget* prepareMouse(Form& form, const QString& name, Qt::MouseButton button) {
  QWidget* control = controlNamed(form, name);
  if (!control) return nullptr;
  if (QApplication::activeWindow() != form.window()) activateWindow(&form);
  if (button == Qt::LeftButton) giveClickFocus(control);
  return mouseTarget(control);
}

} // namespace

void click(Form& form, const QString& name) {
  QWidget* target = prepareMouse(form, name, Qt::LeftButton);
  if (!target) return;
  sendMouse(target, QEvent::MouseButtonPress, Qt::LeftButton);
  processEvents();  // the focus move the press started settles before the release
  sendMouse(target, QEvent::MouseButtonRelease, Qt::LeftButton);
  processEvents();
}

void doubleClick(Form& form, const QString& name) {
  QWidget* target = prepareMouse(form, name, Qt::LeftButton);
  if (!target) return;
  // In Qt's sequence the double-click event takes the place of the second press, and a release
  // follows each.
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease})
    sendMouse(target, type, Qt::LeftButton);
  processEvents();
}

void rightClick(Form& form, const QString& name) {
  QWidget* target = prepareMouse(form, name, Qt::RightButton);
  if (!target) return;
  sendMouse(target, QEvent::MouseButtonPress, Qt::RightButton);
  sendMouse(target, QEvent::MouseButtonRelease, Qt::RightButton);
  processEvents();
}

QString clickAt(Form& form, QPoint at) {
  if (QApplication::activeWindow() != form.window()) activateWindow(&form);
  QWidget* target = form.childAt(at);
  if (!target) target = &form;
  // The press focuses the first widget from the one hit outwards that takes a click's focus.
  for (QWidget* w = target; w && w != form.parentWidget(); w = w->parentWidget()) {
    // A disabled widget is passed over and its parent tried, up to and including the form itself.
    if ((w->focusPolicy() & Qt::ClickFocus) && w->isEnabled()) {
      w->setFocus(Qt::MouseFocusReason);
      break;
    }
  }
  const QPointF local = QPointF(target->mapFrom(&form, at));
  const QPointF global = QPointF(form.mapToGlobal(at));
  QString focused;
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    processEvents();
    // Read once the press has settled and before the release: a button runs its click on release,
    // and that may move the focus again.
    if (type == QEvent::MouseButtonPress) focused = form.focusedControl();
  }
  return focused;
}

QMenu* openPopup() { return openPopupMenu(); }

QStringList popupCaptions() {
  QStringList captions;
  if (QMenu* menu = openPopupMenu())
    for (QAction* action : menu->actions()) captions << (action->isSeparator() ? QString() : action->text());
  return captions;
}

void choosePopupItem(const QString& caption) {
  QMenu* menu = openPopupMenu();
  ASSERT_NE(menu, nullptr) << "no pop-up menu is open";
  for (QAction* action : menu->actions()) {
    // The text is compared as the action holds it, so a caption with a mnemonic needs its '&'. Of
    // equal captions the first is taken.
    if (!action->isSeparator() && action->text() == caption) {
      // As the menu does it: it closes, the focus goes back to the field, the item runs.
      menu->hide();
      processEvents();
      action->trigger();
      processEvents();
      return;
    }
  }
  ADD_FAILURE() << "the pop-up menu has no item " << caption.toStdString();
}

QStringList tabStops(Form& form, const QString& first, int limit) {
  QStringList order;
  QWidget* start = controlNamed(form, first);
  if (!start) return order;
  QWidget* at = start;
  do {
    if ((at->focusPolicy() & Qt::TabFocus) && !at->objectName().isEmpty() && at->isEnabled()) order << at->objectName();
    // The focus chain is a ring through the window's widgets, so the walk comes back to its start.
    // The do-while lets the start itself be listed, and the limit counts listed names, not widgets
    // visited.
    at = at->nextInFocusChain();
  } while (at != start && order.size() < limit);
  return order;
}

} // namespace zenfo::test
