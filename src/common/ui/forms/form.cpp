#include "common/ui/forms/form.h"

#include "common/ui/forms/control_factory.h"
#include "common/ui/forms/spoken_names.h"
#include "common/ui/forms/event_router.h"
#include "common/ui/forms/field_rules.h"
#include "common/forms/framework_faults.h"
#include "common/ui/forms/theme.h"
#include "common/forms/twips.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

namespace zenfo {

namespace {

// The tab strip whose pages hold the control, directly or inside a frame on a page; nullptr
// for a control outside every strip.
const ControlSpec* enclosingStrip(const Form& form, const ControlSpec& spec) {
  for (const ControlSpec* at = &spec; !at->containerName.isEmpty();) {
    const ControlSpec* holder = form.controlSpec(at->containerName);
    if (!holder) return nullptr;
    if (holder->kind == ControlKind::TabStrip) return holder;
    at = holder;
  }
  return nullptr;
}

// Focusable controls: tab indexes first, the rest in table order. The controls on a tab strip's
// pages come right after the strip, in that same order among themselves, and the strip takes the
// place of the first of them (or its own, if earlier). Only one page is in sight at a time, so Tab
// goes from the fields before the strip to its bar, through the page shown and on to the
// window's controls after it (the buttons at its foot).
std::vector<QWidget*> tabOrderOf(const Form& form) {
  std::vector<std::pair<const ControlSpec*, QWidget*>> flat;
  std::vector<std::pair<int, std::pair<const ControlSpec*, QWidget*>>> indexed;
  const QStringList names = form.controlNames();
  for (const QString& name : names) {
    QWidget* widget = form.has(name) ? form.control(name) : nullptr;
    const ControlSpec* spec = form.controlSpec(name);
    if (!widget || !spec || widget->focusPolicy() == Qt::NoFocus) continue;
    if (spec->tabIndexValue >= 0) indexed.push_back({spec->tabIndexValue, {spec, widget}});
  }
  std::stable_sort(indexed.begin(), indexed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : indexed) flat.push_back(entry.second);
  for (const QString& name : names) {
    QWidget* widget = form.has(name) ? form.control(name) : nullptr;
    const ControlSpec* spec = form.controlSpec(name);
    if (widget && spec && widget->focusPolicy() != Qt::NoFocus && spec->tabIndexValue < 0)
      flat.push_back({spec, widget});
  }

  // Each control's strip, as its place in `flat`; a strip that takes no focus leaves its pages'
  // controls where they stand.
  constexpr size_t None = size_t(-1);
  auto placeOf = [&](const ControlSpec* spec) {
    for (size_t i = 0; i < flat.size(); ++i)
      if (flat[i].first == spec) return i;
    return None;
  };
  std::vector<size_t> owner(flat.size(), None);
  for (size_t i = 0; i < flat.size(); ++i)
    for (const ControlSpec* strip = enclosingStrip(form, *flat[i].first); strip && owner[i] == None;
         strip = enclosingStrip(form, *strip))
      owner[i] = placeOf(strip);
  // Where each strip stands: at the first of itself and all its pages hold.
  std::vector<size_t> rank(flat.size());
  for (size_t i = 0; i < flat.size(); ++i) rank[i] = i;
  for (size_t i = 0; i < flat.size(); ++i)
    for (size_t up = owner[i]; up != None; up = owner[up]) rank[up] = std::min(rank[up], i);

  std::vector<QWidget*> order;
  std::function<void(size_t)> emitFrom = [&](size_t strip) {
    std::vector<size_t> members;
    for (size_t i = 0; i < flat.size(); ++i)
      if (owner[i] == strip) members.push_back(i);
    std::stable_sort(members.begin(), members.end(), [&](size_t a, size_t b) { return rank[a] < rank[b]; });
    for (size_t i : members) {
      order.push_back(flat[i].second);
      emitFrom(i);
    }
  };
  emitFrom(None);
  return order;
}

// Where Tab stops: a widget of the window, in sight and enabled, that takes the focus by Tab
// itself. One that hands its focus on (a tab strip to its bar, an editable combo's field to the
// combo) is no stop: Tab reached it wherever it lies in the chain and leapt to its proxy, so a
// strip's bar was reached again from the end of its page instead of the window's foot.
bool isTabStop(const QWidget* widget, const QWidget* window) {
  return widget != window && window->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) &&
         !widget->focusProxy() && widget->isVisibleTo(window) && widget->isEnabled();
}

// Whether what the operator types reaches the control: an enabled, shown field that is not
// read-only, a list, a combo, a button, a check box, the chosen option of a group.
bool takesTypedInput(const QWidget* control, const QWidget* window) {
  if (!control->isEnabled() || !control->isVisibleTo(window) || control->focusPolicy() == Qt::NoFocus) return false;
  if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return !edit->isReadOnly();
  if (const auto* text = qobject_cast<const QTextEdit*>(control)) return !text->isReadOnly();
  if (qobject_cast<const QTabWidget*>(control)) return false;
  if (const auto* option = qobject_cast<const QRadioButton*>(control)) {
    if (option->isChecked()) return true;
    // An option is where typing goes only when none of its group is chosen.
    for (const QRadioButton* other : option->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
      if (other->isChecked() && other->autoExclusive()) return false;
    return true;
  }
  if (qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QComboBox*>(control) ||
      qobject_cast<const QListWidget*>(control) || qobject_cast<const QCalendarWidget*>(control) ||
      qobject_cast<const QTreeWidget*>(control))
    return true;
  if (const auto* view = qobject_cast<const QAbstractItemView*>(control))
    return view->editTriggers() != QAbstractItemView::NoEditTriggers;
  // A composite control (a grid of two views) takes input when one of its parts does.
  for (const QWidget* part : control->findChildren<QWidget*>())
    if (qobject_cast<const QAbstractItemView*>(part) && part->isVisibleTo(window) &&
        static_cast<const QAbstractItemView*>(part)->editTriggers() != QAbstractItemView::NoEditTriggers)
      return true;
  return false;
}

// The focus the load step gave (`given`) stays where typing goes; otherwise the first control of
// the tab order that takes input has it (never a tab strip, a read-only text, a grid that only
// shows, or an option other than the one chosen). The control that has it, if any.
QWidget* giveOpeningFocus(Form& form, QWidget* given) {
  for (QWidget* w = given; w && w != &form; w = w->parentWidget())
    if (w->property("zenfoControl").isValid()) {
      given = w;
      break;
    }
  if (given && given != &form && form.isAncestorOf(given) && takesTypedInput(given, &form)) {
    given->setFocus(Qt::OtherFocusReason);
    return given;
  }
  for (QWidget* widget : tabOrderOf(form)) {
    if (takesTypedInput(widget, &form)) {
      widget->setFocus(Qt::OtherFocusReason);
      return widget;
    }
  }
  return nullptr;
}

} // namespace

Form::Form(FormSpec spec, const ControlTable& controls, QWidget* parent)
    : QWidget(parent), spec_(std::move(spec)), controls_(controls), router_(std::make_unique<EventRouter>(this)) {
  setObjectName(spec_.name);
  setWindowTitle(spec_.caption);
  // A window without a caption is still one the operator must hear the name of.
  if (spec_.caption.isEmpty()) setAccessibleName(spec_.spokenTitle);
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(twipsToPixels(QSize(spec_.width, spec_.height)));
  QFont font(spec_.fontName);
  font.setPointSizeF(spec_.fontSize);
  setFont(font);
  if (spec_.background.isValid()) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, spec_.background);
    setPalette(palette);
    setAutoFillBackground(true);
  }
  buildControls(controls_);
  // Only a window that names its default button has one: Enter in a field of an entry window
  // is the operator moving on, never a registration of what is half typed.
  if (!spec_.defaultButton.isEmpty())
    if (auto* button = control<QPushButton>(spec_.defaultButton)) button->setDefault(true);
}

Form::~Form() = default;

void Form::buildControls(const ControlTable& controls) {
  // Containers may be listed after what they contain, so build in rounds until every
  // control found its container.
  std::vector<const ControlSpec*> pending;
  for (const ControlSpec& spec : controls) {
    if (std::any_of(pending.begin(), pending.end(), [&](const ControlSpec* s) { return s->name == spec.name; })) {
      frameworkFault(QStringLiteral("window %1 names the control \"%2\" twice").arg(spec_.name, spec.name));
      continue;
    }
    pending.push_back(&spec);
  }
  while (!pending.empty()) {
    std::vector<const ControlSpec*> later;
    for (const ControlSpec* spec : pending) {
      QWidget* container = this;
      if (!spec->containerName.isEmpty()) {
        QWidget* holder = widgets_.value(spec->containerName);
        const ControlSpec* holderSpec = controlSpec(spec->containerName);
        if (!holder || !holderSpec) {
          later.push_back(spec);
          continue;
        }
        container = containerWidget(holder, *holderSpec, spec->tabPage);
        if (!container) {
          frameworkFault(QStringLiteral("window %1: the control \"%2\" is placed in \"%3\", which holds no controls")
                             .arg(spec_.name, spec->name, spec->containerName));
          container = this;
        }
      }
      QWidget* widget = createControlWidget(*spec, container);
      widgets_.insert(spec->name, widget);
      router_->attach(widget, *spec);
    }
    if (later.size() == pending.size()) {
      for (const ControlSpec* spec : later)
        frameworkFault(QStringLiteral("window %1: the control \"%2\" is placed in \"%3\", which is no control of its table")
                           .arg(spec_.name, spec->name, spec->containerName));
      break;
    }
    pending = later;
  }

  nameControls(controls);

  // A tab strip is chained by its bar, which is what takes its focus: chained as a whole, Qt
  // would carry the controls on its pages along with it and scramble their order.
  std::vector<QWidget*> order = tabOrderOf(*this);
  for (QWidget*& widget : order)
    if (auto* strip = qobject_cast<QTabWidget*>(widget); strip && strip->focusProxy()) widget = strip->focusProxy();
  for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void Form::nameControls(const ControlTable& controls) {
  const std::vector<SpokenName> names = spokenNamesOf(controls);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    QWidget* widget = widgets_.value(controls[i].name);
    // A control of the window's own making may know its name better than the table.
    if (!widget || !widget->accessibleName().isEmpty()) continue;
    widget->setAccessibleName(names[i].text);
    // A tab strip takes the focus on its bar, which would speak its shown page's caption.
    if (auto* strip = qobject_cast<QTabWidget*>(widget); strip && !names[i].text.isEmpty())
      strip->tabBar()->setAccessibleName(names[i].text);
    // The label is the field's buddy too: a screen reader that names a combo by its value finds
    // its caption through that. A caption with an '&' in it would lose it to an access key.
    auto* label = qobject_cast<QLabel*>(widgets_.value(names[i].caption));
    if (label && !label->text().contains(u'&')) label->setBuddy(widget);
  }
}

// ---- Life ----------------------------------------------------------------------------------

void Form::runLoad() {
  if (loaded_) return;
  loaded_ = true;
  load();
  loadFocus_ = focusWidget();
}

void Form::unload() {
  unloading_ = true;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    sub->close();
  } else {
    close();
  }
}

bool Form::queryClose() { return spec_.closeBox; }

bool Form::agreesToProgramEnd() {
  if (closed_ || unloading_ || isModal() || !spec_.closeBox) return true;
  return queryClose();
}

void Form::closeEvent(QCloseEvent* event) {
  if (!unloading_ && !queryClose()) {
    event->ignore();
    return;
  }
  unloading_ = true;
  closed_ = true;
  router_->windowClosing();
  event->accept();
  emit unloaded();
}

void Form::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  emit hidden();
}

void Form::showEvent(QShowEvent* event) {
  const bool first = !shownOnce_;
  if (first) {
    shownOnce_ = true;
    if (spec_.themed) ApplyWindowTheme(this);
  }
  QWidget::showEvent(event);
  if (!first) return;
  // Showing the window may have moved the focus already (a sub-window hands it to its first
  // focusable child): what counts is where the load step left it.
  openingFocus_ = giveOpeningFocus(*this, loaded_ ? loadFocus_.data() : focusWidget());
  // What the window system does once the window is up (activating it, the main window coming
  // back to the front) may move it again.
  QTimer::singleShot(0, this, &Form::settleOpeningFocus);
}

void Form::settleOpeningFocus() {
  QWidget* opening = openingFocus_;
  if (!opening || closed_) return;
  if (!opening->isVisible() || !opening->isEnabled()) {
    openingFocus_ = nullptr;
    return;
  }
  if (focusWidget() != opening || !opening->hasFocus()) opening->setFocus(Qt::OtherFocusReason);
  if (isActiveWindow() && opening->hasFocus()) {
    openingFocus_ = nullptr;
    // The activation may have taken the field's selection with the focus it moved.
    holdValueForTyping(opening);
  }
}

bool Form::focusNextPrevChild(bool next) {
  QWidget* from = QApplication::focusWidget();
  // A window going out of sight hands the focus out of itself, the way its frame's parent does:
  // a move to one of its own controls would run the field's leave rule as the window closes.
  if (!from || !isAncestorOf(from) || !isVisible()) return QWidget::focusNextPrevChild(next);
  // The chain is a ring through every widget of the main window: the walk comes back to `from`.
  for (QWidget* w = next ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
       w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
    if (isTabStop(w, this)) {
      w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  }
  return true;  // the one stop of the window keeps the focus
}

// ---- Controls ------------------------------------------------------------------------------

QWidget* Form::control(const QString& name) const {
  QWidget* widget = widgets_.value(name);
  if (!widget) frameworkFault(QStringLiteral("window %1 has no control named \"%2\"").arg(spec_.name, name));
  return widget;
}

bool Form::has(const QString& name) const { return widgets_.contains(name); }

void Form::checkRoute(const QString& pattern, const char* event) const {
  if (controlPatternMatchesAny(pattern, controlNames())) return;
  frameworkFault(QStringLiteral("window %1: a %2 handler for \"%3\", which names no control")
                     .arg(spec_.name, QLatin1String(event), pattern));
}

QLineEdit* Form::lineEdit(const QString& name) const { return control<QLineEdit>(name); }

QStringList Form::controlNames() const {
  QStringList names;
  for (const ControlSpec& spec : controls_) names << spec.name;
  return names;
}

const ControlSpec* Form::controlSpec(const QString& name) const {
  for (const ControlSpec& spec : controls_)
    if (spec.name == name) return &spec;
  return nullptr;
}

QString Form::text(const QString& name) const {
  QWidget* widget = control(name);
  if (auto* edit = qobject_cast<QLineEdit*>(widget))
    return edit->inputMask().isEmpty() ? edit->text() : edit->displayText();
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentText();
  if (auto* rich = qobject_cast<QTextEdit*>(widget)) return rich->toPlainText();
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  return widget ? widget->windowTitle() : QString();
}

void Form::setText(const QString& name, const QString& text) {
  QWidget* widget = control(name);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setText(text);
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    if (combo->isEditable()) {
      combo->setEditText(text);
    } else {
      combo->setCurrentIndex(combo->findText(text));
    }
  } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
    rich->setPlainText(text);
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(text);
  }
}

bool Form::isChecked(const QString& name) const {
  auto* button = control<QAbstractButton>(name);
  return button && button->isChecked();
}

void Form::setChecked(const QString& name, bool checked) {
  if (auto* button = control<QAbstractButton>(name)) button->setChecked(checked);
}

void Form::setFocusTo(const QString& name) {
  if (QWidget* widget = control(name)) widget->setFocus(Qt::OtherFocusReason);
}

QString Form::focusedControl() const {
  for (QWidget* w = focusWidget(); w && w != this; w = w->parentWidget()) {
    const QVariant name = w->property("zenfoControl");
    if (name.isValid()) return name.toString();
  }
  return {};
}

// ---- Events --------------------------------------------------------------------------------

// A handler for a name that matches no control would never run: refused at once, so the typo
// shows where the window is built.
// A handler for a name that matches no control would never run: refused at once, so the typo
// shows where the window is built.
void Form::addGotFocus(const QString& name, EventHandler h) { checkRoute(name, "got-focus"); router_->addGotFocus(name, std::move(h)); }
void Form::addLeave(const QString& name, LeaveRule r) { checkRoute(name, "leave"); router_->addLeave(name, std::move(r)); }
void Form::onKeyDown(const QString& name, KeyHandler h) { checkRoute(name, "key-down"); router_->addKeyDown(name, std::move(h)); }
void Form::onKeyPress(const QString& name, KeyHandler h) { checkRoute(name, "key-press"); router_->addKeyPress(name, std::move(h)); }
void Form::addClick(const QString& name, EventHandler h) { checkRoute(name, "click"); router_->addClick(name, std::move(h)); }
void Form::addDoubleClick(const QString& name, EventHandler h) { checkRoute(name, "double-click"); router_->addDoubleClick(name, std::move(h)); }
void Form::addChange(const QString& name, EventHandler h) { checkRoute(name, "change"); router_->addChange(name, std::move(h)); }
void Form::addRightClick(const QString& name, EventHandler h) { checkRoute(name, "right-click"); router_->addRightClick(name, std::move(h)); }
void Form::onLookup(const QString& name, std::function<void()> show) { checkRoute(name, "lookup"); router_->addLookup(name, std::move(show)); }

} // namespace zenfo
