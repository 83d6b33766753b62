// Form: the base of every window of the program.
//
// A window is a class named as the window, built from its description and wired to its
// handlers in its constructor; its load step is load(). Nothing else is needed:
//
//   class PASSW : public Form {
//    public:
//     PASSW() : Form(windowSpec(), controlTable()) {
//       onLeave("text1", [this] { return checkCurrentPassword(); });
//       onClick("command1", [this] { confirm(); });
//       onClick("Command2", [this] { unload(); });
//     }
//    protected:
//     void load() override { /* disable the new-password fields ... */ }
//   };
//
// The window's objectName is its name and every control's objectName its designer name, so the
// shell and the tests find everything by name. Open windows through windows.h (openWindow,
// showModal), never with show(): that is where "each window exists once" and the load step
// running once are kept.
//
// Events, routed by the control's designer name ("name(*)" reaches every element of a control
// array; the handler reads the element from ControlEvent::index). A handler for a name that
// matches no control of the table is refused as a framework fault:
//   onGotFocus   the focus arrives in the control from another control of the window
//   onLeave      the focus moves from the control to another control of the window; the rule
//                decides (LeaveResult) and a refusal keeps the focus in the control
//   onKeyDown    every key pressed in the control, before the control sees it
//   onKeyPress   every key that types a character, after onKeyDown
//   onClick      buttons, check and option boxes (also when code changes them), lists and
//                combos (selection changes), tab strips (page changes), anything else clicked
//   onDoubleClick, onChange (the text or value changed, also by code)
//   onLookup     F5 in a field with a lookup list (the lookup protocol, see below)
//   onRightClick replaces the edit pop-up that every text field shows on a right click
// Handlers may take the event or nothing: onClick("command1", [this] { ... }) and
// onClick("opz(*)", [this](const ControlEvent& e) { ... e.index ... }) both work.
//
// Focus events are delivered through one queue per window, run just after the focus has
// settled: leaving A for B runs A's leave rules, then B's got-focus handlers. A refusal drops
// what followed it (B's handlers, a button click that moved the focus) and puts the focus back
// in A without running A's got-focus handlers again. Focus that goes to another window (a
// message box, a lookup list, another child window) and comes back is no leave and no entry,
// so a rule that shows a message box cannot start a loop.
#pragma once

#include "common/ui/forms/control_table.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <type_traits>

class QLineEdit;

namespace zenfo {

class Form;
class EventRouter;

struct ControlEvent {
  Form* form = nullptr;
  QWidget* widget = nullptr;
  QString name;       // designer name, "controp(3)"
  QString arrayBase;  // "controp" for an element of a control array, else the name
  int index = -1;     // the element's index, -1 for a control that is no array element
};

struct KeyEvent : ControlEvent {
  int key = 0;  // Qt::Key (F5 is Qt::Key_F5; the keypad's decimal key arrives as Qt::Key_Comma
                // in windows that ask for KeypadDecimalAsComma)
  Qt::KeyboardModifiers modifiers;
  QString text;           // what the key types; empty for keys that type nothing
  bool consumed = false;  // set by a handler: the control never sees the key
};

// What a leave rule decides.
enum class LeaveResult {
  Accept,     // the focus goes on
  Refuse,     // beep and keep the focus in the field (input errors without a message)
  KeepFocus,  // keep the focus in the field; the rule has reported the error itself
};

using EventHandler = std::function<void(const ControlEvent&)>;
using LeaveRule = std::function<LeaveResult(const ControlEvent&)>;
using KeyHandler = std::function<void(KeyEvent&)>;

class Form : public QWidget {
  Q_OBJECT

 public:
  Form(FormSpec spec, const ControlTable& controls, QWidget* parent = nullptr);
  ~Form() override;

  const FormSpec& spec() const { return spec_; }
  QString name() const { return spec_.name; }

  // ---- Life ------------------------------------------------------------------------------
  // Runs the load step unless it has run already (openWindow and showModal call it).
  void runLoad();
  bool isLoaded() const { return loaded_; }
  // Closes the window for good: what the window's own buttons call ("&Annulla", "OK" ...).
  // The operator's close box goes through queryClose instead.
  void unload();
  // True once the window has closed (it goes away at the next turn of the event loop).
  bool isClosed() const { return closed_; }
  // The program's end asks each open window as its close box would (queryClose), so a window
  // that would lose what it holds asks first; false keeps the program running. A window shown
  // modally or without a close box is not asked: the end hides it, which ends its wait.
  [[nodiscard]] bool agreesToProgramEnd();
  // Puts the focus back on the control the window opened with, when the window's activation
  // handed it elsewhere (a sub-window gives it to its first focusable child: a tab strip, a
  // grid, a button) before the operator typed or clicked in the window. Once the operator has,
  // or once the window had its opening focus while it was the active window, it does nothing.
  void settleOpeningFocus();

  // ---- Controls by designer name ----------------------------------------------------------
  // A name that is in no control table is a mistake in the window: a framework fault
  // (framework_faults.h), nullptr where that returns. Code that must ask uses has().
  QWidget* control(const QString& name) const;
  bool has(const QString& name) const;
  template <class W>
  W* control(const QString& name) const {
    return qobject_cast<W*>(control(name));
  }
  QLineEdit* lineEdit(const QString& name) const;
  QStringList controlNames() const;  // table order
  const ControlSpec* controlSpec(const QString& name) const;

  // The text of any control as the operator sees it (a masked field with its blanks, a combo's
  // text, a label's or button's caption); setText writes it the same way.
  QString text(const QString& name) const;
  void setText(const QString& name, const QString& text);
  bool isChecked(const QString& name) const;
  void setChecked(const QString& name, bool checked);
  // Moves the focus as the operator would: leave rules and got-focus handlers run.
  void setFocusTo(const QString& name);
  // The control that has the focus in this window, empty when none.
  QString focusedControl() const;

  // ---- Events (see the top of this file) ---------------------------------------------------
  template <class F>
  void onGotFocus(const QString& name, F&& handler) {
    addGotFocus(name, adaptHandler(std::forward<F>(handler)));
  }
  template <class F>
  void onLeave(const QString& name, F&& rule) {
    addLeave(name, adaptRule(std::forward<F>(rule)));
  }
  void onKeyDown(const QString& name, KeyHandler handler);
  void onKeyPress(const QString& name, KeyHandler handler);
  template <class F>
  void onClick(const QString& name, F&& handler) {
    addClick(name, adaptHandler(std::forward<F>(handler)));
  }
  template <class F>
  void onDoubleClick(const QString& name, F&& handler) {
    addDoubleClick(name, adaptHandler(std::forward<F>(handler)));
  }
  template <class F>
  void onChange(const QString& name, F&& handler) {
    addChange(name, adaptHandler(std::forward<F>(handler)));
  }
  template <class F>
  void onRightClick(const QString& name, F&& handler) {
    addRightClick(name, adaptHandler(std::forward<F>(handler)));
  }
  // A field with a lookup list: while it has the focus the hint line shows "F5 ricerca
  // facilitata" (ShowSearchHint, cleared as it is left); F5 puts the field's text into
  // LookupText, empties the field, runs showLookupWindow (which shows the lookup window
  // modally) and puts LookupResult into the field.
  void onLookup(const QString& name, std::function<void()> showLookupWindow);

 signals:
  // The window is going away (unload, or a close the window allowed).
  void unloaded();
  // The window was hidden (closing hides it too): what ends a modal loop.
  void hidden();

 protected:
  // The window's load step: fill lists, set initial states. Runs once per window instance.
  virtual void load() {}
  // The operator asks to close the window (close box, Alt+F4). Return false to refuse.
  // By default a window with a close box closes and one without refuses.
  virtual bool queryClose();

  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Tab and Shift+Tab step along the window's tab order to the next control in sight that takes
  // the focus by Tab, each the other's way back.
  bool focusNextPrevChild(bool next) override;
  void hideEvent(QHideEvent* event) override;

 private:
  friend class EventRouter;

  template <class F>
  static EventHandler adaptHandler(F&& f) {
    if constexpr (std::is_invocable_v<F&, const ControlEvent&>) {
      return EventHandler(std::forward<F>(f));
    } else {
      return [g = std::forward<F>(f)](const ControlEvent&) mutable { g(); };
    }
  }
  template <class F>
  static LeaveRule adaptRule(F&& f) {
    if constexpr (std::is_invocable_v<F&, const ControlEvent&>) {
      using R = std::invoke_result_t<F&, const ControlEvent&>;
      if constexpr (std::is_void_v<R>) {
        return [g = std::forward<F>(f)](const ControlEvent& e) mutable {
          g(e);
          return LeaveResult::Accept;
        };
      } else {
        return LeaveRule(std::forward<F>(f));
      }
    } else {
      using R = std::invoke_result_t<F&>;
      if constexpr (std::is_void_v<R>) {
        return [g = std::forward<F>(f)](const ControlEvent&) mutable {
          g();
          return LeaveResult::Accept;
        };
      } else {
        return [g = std::forward<F>(f)](const ControlEvent&) mutable { return g(); };
      }
    }
  }

  void addGotFocus(const QString& name, EventHandler handler);
  void addLeave(const QString& name, LeaveRule rule);
  void addClick(const QString& name, EventHandler handler);
  void addDoubleClick(const QString& name, EventHandler handler);
  void addChange(const QString& name, EventHandler handler);
  void addRightClick(const QString& name, EventHandler handler);
  // Refuses a handler whose name matches no control of the table.
  void checkRoute(const QString& pattern, const char* event) const;
  void buildControls(const ControlTable& controls);
  // Gives each control the name a screen reader says, from the captions around it (spoken_names.h).
  void nameControls(const ControlTable& controls);

  FormSpec spec_;
  ControlTable controls_;
  QHash<QString, QWidget*> widgets_;
  std::unique_ptr<EventRouter> router_;
  bool loaded_ = false;
  bool unloading_ = false;
  bool closed_ = false;
  bool shownOnce_ = false;
  // The control the load step gave the focus, before anything showing the window moved it.
  QPointer<QWidget> loadFocus_;
  QPointer<QWidget> openingFocus_;  // while the window may still have to be given it
};

} // namespace zenfo
