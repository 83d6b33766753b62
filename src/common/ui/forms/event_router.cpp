#include "common/ui/forms/event_router.h"

#include "common/ui/forms/amount_field.h"
#include "common/ui/forms/control_factory.h"
#include "common/ui/forms/edit_popup.h"
#include "common/ui/forms/field_rules.h"
#include "common/ui/forms/hint_line.h"
#include "common/globals.h"
#include "common/message.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <algorithm>

namespace zenfo {

namespace {

const char* const ControlProperty = "zenfoControl";

bool isContainerKind(ControlKind kind) {
  return kind == ControlKind::Frame || kind == ControlKind::Picture || kind == ControlKind::TabStrip;
}

QLineEdit* editOf(QWidget* control) {
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit;
  if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->lineEdit();
  return nullptr;
}

// Characters reach the key-press handlers as the old programs saw them: printable
// characters, Backspace, Enter and Esc; Tab moves the focus and is no key press.
bool typesCharacter(const QKeyEvent* key) {
  if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
  const QString text = key->text();
  if (text.isEmpty()) return false;
  const QChar c = text.at(0);
  return c.isPrint() || c == QLatin1Char('\b') || c == QLatin1Char('\r') || c == QChar(27);
}

} // namespace

bool controlPatternMatches(const QString& pattern, const QString& name) {
  if (pattern == name) return true;
  if (!pattern.endsWith(QLatin1String("(*)"))) return false;
  const QString base = pattern.left(pattern.size() - 3);
  return name.startsWith(base + QLatin1Char('(')) && name.endsWith(QLatin1Char(')'));
}

bool controlPatternMatchesAny(const QString& pattern, const QStringList& names) {
  return std::any_of(names.begin(), names.end(), [&](const QString& name) { return controlPatternMatches(pattern, name); });
}

EventRouter::EventRouter(Form* form) : QObject(form), form_(form) {
  // Keys the window itself answers, wherever the focus is in it (Ctrl+F4).
  form->installEventFilter(this);
}

bool EventRouter::closedByKey(const QKeyEvent* key) {
  // Ctrl+F4 is a child window's close box, in reach however far the window is scrolled.
  if (key->key() != Qt::Key_F4 || key->modifiers() != Qt::ControlModifier) return false;
  auto* sub = qobject_cast<QMdiSubWindow*>(form_->parentWidget());
  if (!sub) return false;
  sub->close();
  return true;
}

void EventRouter::attach(QWidget* control, const ControlSpec& spec) {
  specs_.insert(spec.name, spec);
  control->setProperty(ControlProperty, spec.name);
  control->installEventFilter(this);
  // The widgets inside a control that take its input speak for it; a container's children are
  // controls of their own.
  QList<QWidget*> inner;
  if (spec.kind == ControlKind::TabStrip) {
    inner.append(static_cast<QTabWidget*>(control)->tabBar());
  } else if (!isContainerKind(spec.kind)) {
    inner = control->findChildren<QWidget*>();
  }
  for (QWidget* w : inner) {
    if (w->property(ControlProperty).isValid()) continue;
    w->setProperty(ControlProperty, spec.name);
    w->installEventFilter(this);
  }

  auto click = [this, control] { clicked(control); };
  auto change = [this, control] { runHandlers(changes_, control); };
  switch (spec.kind) {
    case ControlKind::Button:
      connect(static_cast<QPushButton*>(control), &QPushButton::clicked, this, click);
      break;
    case ControlKind::CheckBox:
      connect(static_cast<QCheckBox*>(control), &QCheckBox::stateChanged, this, click);
      break;
    case ControlKind::OptionButton:
      connect(static_cast<QRadioButton*>(control), &QRadioButton::toggled, this,
              [click](bool on) { if (on) click(); });
      break;
    case ControlKind::ListBox:
      connect(static_cast<QListWidget*>(control), &QListWidget::currentRowChanged, this, click);
      break;
    case ControlKind::ComboBox: {
      auto* combo = static_cast<QComboBox*>(control);
      connect(combo, &QComboBox::currentIndexChanged, this, click);
      connect(combo, &QComboBox::currentTextChanged, this, change);
      break;
    }
    case ControlKind::TabStrip:
      connect(static_cast<QTabWidget*>(control), &QTabWidget::currentChanged, this, click);
      break;
    case ControlKind::Calendar:
      connect(static_cast<QCalendarWidget*>(control), &QCalendarWidget::selectionChanged, this, click);
      break;
    case ControlKind::RichText:
      connect(static_cast<QTextEdit*>(control), &QTextEdit::textChanged, this, change);
      break;
    case ControlKind::Grid:
      connect(static_cast<QTableWidget*>(control), &QTableWidget::cellChanged, this, change);
      break;
    case ControlKind::Text:
    case ControlKind::MaskedText:
    case ControlKind::DateField:
    case ControlKind::Amount:
      connect(static_cast<QLineEdit*>(control), &QLineEdit::textChanged, this, change);
      break;
    default:
      break;
  }
}

void EventRouter::addGotFocus(const QString& p, EventHandler h) { gotFocus_.push_back({p, std::move(h)}); }
void EventRouter::addLeave(const QString& p, LeaveRule r) { leaves_.push_back({p, std::move(r)}); }
void EventRouter::addKeyDown(const QString& p, KeyHandler h) { keyDowns_.push_back({p, std::move(h)}); }
void EventRouter::addKeyPress(const QString& p, KeyHandler h) { keyPresses_.push_back({p, std::move(h)}); }
void EventRouter::addClick(const QString& p, EventHandler h) { clicks_.push_back({p, std::move(h)}); }
void EventRouter::addDoubleClick(const QString& p, EventHandler h) { doubleClicks_.push_back({p, std::move(h)}); }
void EventRouter::addChange(const QString& p, EventHandler h) { changes_.push_back({p, std::move(h)}); }
void EventRouter::addRightClick(const QString& p, EventHandler h) { rightClicks_.push_back({p, std::move(h)}); }
void EventRouter::addLookup(const QString& p, std::function<void()> show) {
  lookups_.push_back({p, std::move(show)});
}

const ControlSpec& EventRouter::specOf(QWidget* control) const {
  static const ControlSpec none;
  const auto it = specs_.constFind(control->objectName());
  return it == specs_.constEnd() ? none : it.value();
}

QWidget* EventRouter::controlOf(QObject* object) const {
  const QVariant name = object ? object->property(ControlProperty) : QVariant();
  return name.isValid() ? form_->control(name.toString()) : nullptr;
}

ControlEvent EventRouter::eventFor(QWidget* control) const {
  ControlEvent event;
  event.form = form_;
  event.widget = control;
  event.name = control->objectName();
  event.arrayBase = event.name;
  static const QRegularExpression element(QStringLiteral("^(.*)\\((\\d+)\\)$"));
  const QRegularExpressionMatch m = element.match(event.name);
  if (m.hasMatch()) {
    event.arrayBase = m.captured(1);
    event.index = m.captured(2).toInt();
  }
  return event;
}

template <class H>
std::vector<H> EventRouter::handlersFor(const std::vector<Route<H>>& routes, const QString& name) const {
  // A copy: a handler may add handlers while it runs.
  std::vector<H> found;
  for (const auto& route : routes)
    if (controlPatternMatches(route.pattern, name)) found.push_back(route.handler);
  return found;
}

void EventRouter::runHandlers(const std::vector<Route<EventHandler>>& routes, QWidget* control) {
  const ControlEvent event = eventFor(control);
  for (const EventHandler& handler : handlersFor(routes, event.name)) handler(event);
}

// "&Annulla", "&Termina", "&Esci", "Chiudi": a field that refuses to be left must not trap the
// operator who gives up.
bool abandonsEntry(const ControlSpec& spec) {
  if (spec.kind != ControlKind::Button) return false;
  const QString caption = QString(spec.caption).remove(u'&').trimmed();
  for (const char* word : {"Annulla", "Termina", "Esci", "Chiudi"})
    if (caption.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// ---- Focus -----------------------------------------------------------------------------------

void EventRouter::focusArrived(QWidget* control, Qt::FocusReason reason) {
  if (control == current_) return;  // back from another window: no leave, no entry
  // A button's letter (Alt+R) moves the focus to it now and clicks a moment later: when a field's
  // leave refuses that move meanwhile, the click is void, as a mouse click's is. Every field that
  // refuses to be left holds its ground against a shortcut alike.
  if (reason == Qt::ShortcutFocusReason && qobject_cast<QAbstractButton*>(control)) pressMarks_[control] = refusals_;
  // A push button keeps its own mending (releasedAfterFocusMoved); other buttons lose their press
  // with the focus, so only the controls that take what is typed are given back a click.
  const bool clicked = reason == Qt::MouseFocusReason && !qobject_cast<QAbstractButton*>(control);
  chosen_ = clicked || reason == Qt::BacktabFocusReason ? control : nullptr;
  chosenBy_ = reason;
  if (QWidget* held = heldLeave_) {
    heldLeave_ = nullptr;
    if (control == held) {
      // Back from the abandoning button into the field it never left.
      current_ = control;
      return;
    }
    queue_.push_back({Pending::Leave, held});
  }
  if (current_ && abandonsEntry(specOf(control)) && specOf(current_).kind != ControlKind::Button)
    heldLeave_ = current_;
  else if (current_)
    queue_.push_back({Pending::Leave, current_});
  queue_.push_back({Pending::GotFocus, control, reason});
  current_ = control;
  schedule();
}

void EventRouter::schedule() {
  if (scheduled_) return;
  scheduled_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        scheduled_ = false;
        process();
      },
      Qt::QueuedConnection);
}

void EventRouter::flush() {
  if (!processing_ && !queue_.empty()) process();
}

void EventRouter::windowClosing() {
  if (current_ && !handlersFor(lookups_, current_->objectName()).empty()) ClearStatusHint();
}

void EventRouter::process() {
  // A rule that opens a modal window spins an event loop inside this one; what arrives
  // meanwhile waits for this loop.
  if (processing_) return;
  processing_ = true;
  while (!queue_.empty()) {
    const Entry entry = queue_.front();
    queue_.pop_front();
    QWidget* control = entry.control;
    if (!control) continue;
    if (entry.kind == Pending::GotFocus) {
      if (control != current_) {
        // The focus passed through without settling (a rule sent it elsewhere): the control
        // was never entered, so it is not left either.
        for (auto it = queue_.begin(); it != queue_.end(); ++it) {
          if (it->kind == Pending::Leave && it->control == control) {
            queue_.erase(it);
            break;
          }
        }
        continue;
      }
      runGotFocus(control, entry.reason);
    } else {
      const QPointer<QWidget> chosen = current_ == chosen_ ? current_ : nullptr;
      const Qt::FocusReason chosenBy = chosenBy_;
      const size_t waiting = queue_.size();
      const LeaveResult result = runLeave(control);
      if (result == LeaveResult::Refuse) beep();
      if (result != LeaveResult::Accept) {
        refuse(control);
      } else if (chosen && current_ != chosen && chosen->isEnabled() && chosen->isVisible()) {
        giveWayToOperator(chosen, chosenBy, waiting);
      }
    }
  }
  processing_ = false;
}

void EventRouter::giveWayToOperator(QWidget* chosen, Qt::FocusReason reason, size_t waiting) {
  // What the rule's own move queued (leaving the chosen control, entering the rule's) is void;
  // the chosen control's entry, queued before the rule ran, still runs.
  while (queue_.size() > waiting) queue_.pop_back();
  current_ = chosen;
  chosen->setFocus(reason);
}

// The tab strip and page of each page that holds `control` inside the window, outermost first.
std::vector<std::pair<QTabWidget*, QWidget*>> EventRouter::pagesOf(QWidget* control) const {
  std::vector<std::pair<QTabWidget*, QWidget*>> pages;
  for (QWidget* w = control; w && w != form_; w = w->parentWidget())
    if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
      if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) pages.insert(pages.begin(), {tabs, w});
  return pages;
}

bool EventRouter::shownOnItsPage(QWidget* control) const {
  // A page not in front is hidden by its strip: the control counts as shown when it would be
  // once its pages were brought forward.
  for (QWidget* w = control; w && w != form_; w = w->parentWidget()) {
    if (!w->isHidden()) continue;
    const auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
    if (!stack || !qobject_cast<QTabWidget*>(stack->parentWidget())) return false;
  }
  return true;
}

void EventRouter::refuse(QWidget* control) {
  // What followed the refused move (the next control's entry, the focus going on) is void.
  queue_.clear();
  heldLeave_ = nullptr;
  ++refusals_;
  // A control refused on a page not in front (the operator clicked another page's tab while it
  // held a figure it cannot take) could not take the focus back: its page comes forward, so the
  // operator sees what was refused and the focus lands there, once. The page change is the
  // router's own: no page handler runs for it.
  for (const auto& [tabs, page] : pagesOf(control))
    if (tabs->currentWidget() != page) {
      bringingPageForward_ = true;
      tabs->setCurrentWidget(page);
      bringingPageForward_ = false;
    }
  // Made current first, the control's own focus event is no entry: its got-focus handlers do
  // not run again.
  current_ = control;
  control->setFocus(Qt::OtherFocusReason);
}

void EventRouter::runGotFocus(QWidget* control, Qt::FocusReason reason) {
  const ControlSpec& spec = specOf(control);
  if (spec.selectAllOnFocusValue) SelectAllOnFocus(control);
  if (!handlersFor(lookups_, control->objectName()).empty()) ShowSearchHint();
  runHandlers(gotFocus_, control);
  // After the entry handlers, which may have preset the value; a click puts the caret where it
  // lands instead.
  if (reason != Qt::MouseFocusReason && control->hasFocus()) holdValueForTyping(control);
}

LeaveResult EventRouter::runLeave(QWidget* control) {
  const QString name = control->objectName();
  if (!handlersFor(lookups_, name).empty()) ClearStatusHint();
  // A figure the field cannot read is refused here, before the window's rules read it as 0.
  if (auto* amount = qobject_cast<AmountField*>(control); amount && !NormaliseAmountField(amount)) {
    amount->sayRefused();
    return LeaveResult::Refuse;
  }
  const ControlEvent event = eventFor(control);
  for (const LeaveRule& rule : handlersFor(leaves_, name)) {
    const LeaveResult result = rule(event);
    if (result != LeaveResult::Accept) return result;
  }
  return LeaveResult::Accept;
}

// ---- Clicks, keys, mouse ---------------------------------------------------------------------

void EventRouter::clicked(QWidget* control) {
  if (bringingPageForward_) return;
  // The focus move that the press started is settled first; when it was refused, the click
  // that came with it is void too.
  const int before = refusals_;
  flush();
  const auto mark = pressMarks_.find(control);
  const bool refusedSincePress = mark != pressMarks_.end() && mark.value() != refusals_;
  if (mark != pressMarks_.end()) pressMarks_.erase(mark);
  if (refusals_ != before || refusedSincePress) return;
  // The entry is abandoned: the field the button took the focus from is not checked any more.
  if (abandonsEntry(specOf(control))) {
    heldLeave_ = nullptr;
  } else if (specOf(control).kind == ControlKind::Button) {
    // No button acts while an amount field shows a figure it cannot read, which the window
    // would take as 0, even by a click that moved no focus (one made by code, say): a refused
    // leave voids only the click that came with the move.
    for (AmountField* amount : form_->findChildren<AmountField*>())
      if (shownOnItsPage(amount) && amount->isEnabled() && !amount->isReadOnly() && !amount->holdsAmount()) {
        beep();
        amount->sayRefused();
        refuse(amount);
        return;
      }
  }
  runHandlers(clicks_, control);
}

bool EventRouter::releasedAfterFocusMoved(QWidget* control, const QMouseEvent* mouse) {
  auto* button = qobject_cast<QPushButton*>(control);
  if (!button || !pressMarks_.contains(control)) return false;
  // The press's focus move settles first: a leave rule that sends the focus on to another
  // control takes the button's pressed state with it, and Qt would drop the click.
  flush();
  if (button->isDown() || !button->isEnabled()) return false;
  if (!control->rect().contains(control->mapFromGlobal(mouse->globalPosition().toPoint()))) return false;
  clicked(control);
  return true;
}

bool EventRouter::keyPressed(QWidget* control, QObject* target, QKeyEvent* key) {
  const int before = refusals_;
  flush();
  if (refusals_ != before) return true;  // typed for a control the focus never stayed in

  if (form_->spec().keypadDecimalAsComma && key->modifiers().testFlag(Qt::KeypadModifier) &&
      (key->key() == Qt::Key_Period || key->key() == Qt::Key_Comma)) {
    QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, key->modifiers() & ~Qt::KeypadModifier,
                    QStringLiteral(","), key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(target, &comma);
    return true;
  }

  KeyEvent event;
  static_cast<ControlEvent&>(event) = eventFor(control);
  event.key = key->key();
  event.modifiers = key->modifiers();
  event.text = key->text();
  for (const KeyHandler& handler : handlersFor(keyDowns_, event.name)) {
    handler(event);
    if (event.consumed) return true;
  }
  if (key->key() == Qt::Key_F5) {
    const auto lookups = handlersFor(lookups_, event.name);
    if (!lookups.empty()) {
      runLookup(control, lookups.front());
      return true;
    }
  }
  if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && qobject_cast<QPushButton*>(control)) {
    static_cast<QPushButton*>(control)->click();  // a focused button answers Enter
    return true;
  }
  if (!typesCharacter(key)) return pressDefaultButton(control, key);
  if (specOf(control).digitsOnlyValue) {
    DigitsOnlyFilter(event);
    if (event.consumed) return true;
  }
  for (const KeyHandler& handler : handlersFor(keyPresses_, event.name)) {
    handler(event);
    if (event.consumed) return true;
  }
  return pressDefaultButton(control, key);
}

bool EventRouter::pressDefaultButton(QWidget* control, const QKeyEvent* key) {
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  // A multi-line field takes Enter as a new line, a list or grid as opening its item.
  if (qobject_cast<QTextEdit*>(control) || qobject_cast<QAbstractItemView*>(control)) return false;
  // A cell being typed in a grid of a composite control stores itself on Enter.
  for (QWidget* w = QApplication::focusWidget(); w && w != control && w != form_; w = w->parentWidget())
    if (qobject_cast<QAbstractItemView*>(w)) return false;
  if (form_->spec().defaultButton.isEmpty()) return false;
  auto* button = qobject_cast<QPushButton*>(form_->control(form_->spec().defaultButton));
  if (!button || !button->isVisibleTo(form_) || !button->isEnabled()) return false;
  // As a click would, the focus goes to the button first, so the field's leave rule has its say.
  const int before = refusals_;
  button->setFocus(Qt::OtherFocusReason);
  flush();
  if (refusals_ == before) button->click();
  return true;
}

void EventRouter::runLookup(QWidget* control, const std::function<void()>& showLookupWindow) {
  QLineEdit* edit = editOf(control);
  if (!edit) return;
  LookupText = edit->text();
  edit->clear();
  if (showLookupWindow) showLookupWindow();
  edit->setText(LookupResult);
}

void EventRouter::rightClicked(QWidget* control) {
  if (control->focusPolicy() != Qt::NoFocus && control->isEnabled()) control->setFocus(Qt::MouseFocusReason);
  flush();
  const auto handlers = handlersFor(rightClicks_, control->objectName());
  if (!handlers.empty()) {
    runHandlers(rightClicks_, control);
    return;
  }
  ShowEditPopup();
}

bool EventRouter::eventFilter(QObject* watched, QEvent* event) {
  QWidget* control = nullptr;
  // Once the operator types or clicks, the focus is theirs to move.
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) form_->openingFocus_ = nullptr;
  if (event->type() == QEvent::KeyPress && closedByKey(static_cast<QKeyEvent*>(event))) return true;
  switch (event->type()) {
    case QEvent::FocusIn:
      if ((control = controlOf(watched))) focusArrived(control, static_cast<QFocusEvent*>(event)->reason());
      break;
    case QEvent::KeyPress:
      if ((control = controlOf(watched)))
        return keyPressed(control, watched, static_cast<QKeyEvent*>(event));
      break;
    case QEvent::ContextMenu:
      // Only the program's pop-up opens on a text field.
      if ((control = controlOf(watched))) {
        const ControlSpec& spec = specOf(control);
        return isTextKind(spec.kind, spec.editableValue);
      }
      break;
    case QEvent::MouseButtonPress: {
      if (!(control = controlOf(watched))) break;
      auto* mouse = static_cast<QMouseEvent*>(event);
      const ControlSpec& spec = specOf(control);
      // A disabled control takes no click: its menu would act on the field that kept the focus.
      if (mouse->button() == Qt::RightButton && control->isEnabled() &&
          (isTextKind(spec.kind, spec.editableValue) || !handlersFor(rightClicks_, spec.name).empty())) {
        rightClicked(control);
        return true;
      }
      if (mouse->button() == Qt::LeftButton) pressMarks_[control] = refusals_;
      break;
    }
    case QEvent::MouseButtonRelease: {
      if (!(control = controlOf(watched))) break;
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) break;
      if (specOf(control).kind == ControlKind::Button) {
        if (releasedAfterFocusMoved(control, mouse)) return true;
        break;
      }
      switch (specOf(control).kind) {
        case ControlKind::Label:
        case ControlKind::Picture:
        case ControlKind::Frame:
        case ControlKind::ListView:
        case ControlKind::Grid:
        case ControlKind::Tree:
        case ControlKind::ProgressBar:
        case ControlKind::Text:
        case ControlKind::MaskedText:
        case ControlKind::DateField:
        case ControlKind::Amount:
        case ControlKind::RichText:
          if (control->rect().contains(control->mapFromGlobal(mouse->globalPosition().toPoint())))
            clicked(control);
          break;
        default:
          break;
      }
      break;
    }
    case QEvent::MouseButtonDblClick:
      if ((control = controlOf(watched)) && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        flush();
        runHandlers(doubleClicks_, control);
      }
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

} // namespace zenfo
