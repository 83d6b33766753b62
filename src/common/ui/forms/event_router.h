// The event routing of one window (see form.h for what each event means). Internal to Form.
#pragma once

#include "common/ui/forms/form.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <deque>
#include <utility>
#include <vector>

class QMouseEvent;
class QTabWidget;

namespace zenfo {

// Whether a handler's pattern reaches the control `name`: the same name, or "base(*)" for every
// element "base(i)" of a control array.
bool controlPatternMatches(const QString& pattern, const QString& name);
bool controlPatternMatchesAny(const QString& pattern, const QStringList& names);
// Whether the button gives up the entry or closes the window (its caption says so): the field it
// takes the focus from is not held to its leave rule.
bool abandonsEntry(const ControlSpec& spec);

class EventRouter : public QObject {
 public:
  explicit EventRouter(Form* form);

  // Routes the events of `control` (and of the widgets inside it that take its input).
  void attach(QWidget* control, const ControlSpec& spec);

  void addGotFocus(const QString& pattern, EventHandler handler);
  void addLeave(const QString& pattern, LeaveRule rule);
  void addKeyDown(const QString& pattern, KeyHandler handler);
  void addKeyPress(const QString& pattern, KeyHandler handler);
  void addClick(const QString& pattern, EventHandler handler);
  void addDoubleClick(const QString& pattern, EventHandler handler);
  void addChange(const QString& pattern, EventHandler handler);
  void addRightClick(const QString& pattern, EventHandler handler);
  void addLookup(const QString& pattern, std::function<void()> showLookupWindow);

  // Runs the focus events that are waiting, now.
  void flush();
  // The window is closing: a lookup field that has the focus takes its hint away.
  void windowClosing();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  template <class H>
  struct Route {
    QString pattern;
    H handler;
  };
  enum class Pending { GotFocus, Leave };
  struct Entry {
    Pending kind;
    QPointer<QWidget> control;
    Qt::FocusReason reason = Qt::OtherFocusReason;  // how the focus arrived, for an entry
  };

  QWidget* controlOf(QObject* object) const;
  const ControlSpec& specOf(QWidget* control) const;
  ControlEvent eventFor(QWidget* control) const;
  template <class H>
  std::vector<H> handlersFor(const std::vector<Route<H>>& routes, const QString& name) const;

  void focusArrived(QWidget* control, Qt::FocusReason reason);
  void schedule();
  void process();
  // Refuses the move out of `control`: the focus back in it, its page brought forward when it is
  // on a page not in front.
  void refuse(QWidget* control);
  [[nodiscard]] std::vector<std::pair<QTabWidget*, QWidget*>> pagesOf(QWidget* control) const;
  // Whether `control` is shown in the window, or would be once its tab pages were in front.
  [[nodiscard]] bool shownOnItsPage(QWidget* control) const;
  // A leave rule that only sent the focus elsewhere gives way to the operator's choice: the click
  // or the Shift+Tab that was taking it into `chosen`, where the focus goes back for `reason`.
  // `waiting` is the queue's length before the rule.
  void giveWayToOperator(QWidget* chosen, Qt::FocusReason reason, size_t waiting);
  void runGotFocus(QWidget* control, Qt::FocusReason reason);
  LeaveResult runLeave(QWidget* control);
  void runHandlers(const std::vector<Route<EventHandler>>& routes, QWidget* control);
  void clicked(QWidget* control);
  // A button released after a leave rule moved the focus away from it: Qt drops such a click.
  bool releasedAfterFocusMoved(QWidget* control, const QMouseEvent* mouse);
  bool keyPressed(QWidget* control, QObject* target, QKeyEvent* key);
  // Enter outside a multi-line field presses the window's default button; false when it has none.
  bool pressDefaultButton(QWidget* control, const QKeyEvent* key);
  // Ctrl+F4 closes a child window as its close box would; false for any other key.
  bool closedByKey(const QKeyEvent* key);
  void rightClicked(QWidget* control);
  void runLookup(QWidget* control, const std::function<void()>& showLookupWindow);

  Form* form_;
  QHash<QString, ControlSpec> specs_;
  std::vector<Route<EventHandler>> gotFocus_, clicks_, doubleClicks_, changes_, rightClicks_;
  std::vector<Route<LeaveRule>> leaves_;
  std::vector<Route<KeyHandler>> keyDowns_, keyPresses_;
  std::vector<Route<std::function<void()>>> lookups_;

  std::deque<Entry> queue_;
  QPointer<QWidget> current_;  // the control the focus was last seen entering
  // current_, when the operator chose it: a click on what takes typing, or Shift+Tab going back
  // (a rule that sends the focus on forwards would hold Shift+Tab at its field for ever).
  QPointer<QWidget> chosen_;
  Qt::FocusReason chosenBy_ = Qt::OtherFocusReason;
  bool scheduled_ = false;
  bool processing_ = false;
  int refusals_ = 0;
  bool bringingPageForward_ = false; // the router itself is putting a refused control's page in front
  // refusals_ as a mouse button went down on a control, or as a button's letter gave it the focus
  QHash<QWidget*, int> pressMarks_;
  // The field whose leave waits while an abandoning button holds the focus: dropped when the
  // button is clicked, run when the focus goes on anywhere else.
  QPointer<QWidget> heldLeave_;
};

} // namespace zenfo
