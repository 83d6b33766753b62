// Drives windows the way the operator does, by window and control names: focus moves, keys,
// clicks, the pop-up menu. Every action lets the event loop settle before it returns, so the
// window's focus rules have run.
//
//   Form* w = findWindow("mcfv");
//   typeText(*w, "text1", "1205");
//   leaveField(*w, "text1");              // Tab: the leave rule runs
//   click(*w, "command1");
#pragma once

#include "common/ui/forms/form.h"

#include <QPoint>
#include <QPointer>
#include <QString>

class QMenu;

namespace zenfo::test {

// Lets posted events and the windows' focus queues run.
void processEvents();

Form* findWindow(const QString& name);  // an open window, nullptr when none
QWidget* controlNamed(Form& form, const QString& name);  // fails the test when there is none

// Makes the window the active one, as the operator bringing it to the front.
void activateWindow(QWidget* window);

// The focus, and what has it.
QString focusedControl(Form& form);
void focusControl(Form& form, const QString& name);  // as a click into the control would

// The named, enabled Tab stops in the order Tab visits them, from `first` round to it again
// (at most `limit` of them).
QStringList tabStops(Form& form, const QString& first, int limit = 500);

// Keys go to the control (given the focus first when it lacks it).
void pressKey(Form& form, const QString& name, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = QString());
void typeText(Form& form, const QString& name, const QString& text);  // one key per character
void pressF5(Form& form, const QString& name);
void pressKeypadDecimal(Form& form, const QString& name);
void leaveField(Form& form, const QString& name);      // Tab out of the control
void backTabField(Form& form, const QString& name);    // Shift+Tab

// Mouse: the press, the settling of the focus it moved, then the release.
void click(Form& form, const QString& name);
// A button's letter (Alt+R for "&Registra"), as Qt answers it: the button takes the focus at
// once and its click follows a moment later, once the events between have run.
void pressButtonLetter(Form& form, const QString& name);
void doubleClick(Form& form, const QString& name);
void rightClick(Form& form, const QString& name);
// A left click at a point of the window's client area, whatever lies there: the widget on top
// at that point gets the press, and the focus goes where a real click would put it. Returns the
// control the press gave the focus to, before the click's own handlers ran.
QString clickAt(Form& form, QPoint at);

// Whether a window is closed: a closed window deletes itself, so the test holds it by a guard.
inline bool isClosed(const QPointer<Form>& window) { return !window || window->isClosed(); }

// The pop-up menu shown now, and choosing one of its items by caption.
QMenu* openPopup();
QStringList popupCaptions();  // separators as empty captions
void choosePopupItem(const QString& caption);

} // namespace zenfo::test
