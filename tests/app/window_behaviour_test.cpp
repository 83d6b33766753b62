// Every registered window as the operator meets it: the focus it opens with is where typing
// goes, Enter in a field presses a button only where the window names a default one, Tab goes one round both ways and every stop on it
// shows that it has the focus, its read-only fields read under every theme (also once the program
// changed them), and its lists, combos and grid columns show their texts whole.
// A window joins these checks by being registered; each failure names the window and control.
#include "app/register_all_windows.h"
#include "common/ui/forms/forms.h"
#include "support/gui_test.h"
#include "support/typing_target.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace zenfo::test {
namespace {

class WindowBehaviourTest : public GuiTest {
 protected:
  WindowBehaviourTest() : before_(takeWindowRegistrations()) { registerAllWindows(); }
  ~WindowBehaviourTest() override {
    setWindowThemePicture(QPixmap());
    restoreWindowRegistrations(std::move(before_));
  }

  // Each registered window once, as its table builds it, shown at its design size; its load step
  // does not run, so nothing depends on the data files.
  template <class Check>
  static void forEachWindow(Check check) {
    QSet<QString> seen;
    for (const WindowRegistration& registration : registeredWindows()) {
      if (seen.contains(registration.window)) continue;
      seen.insert(registration.window);
      std::unique_ptr<Form> form(registration.factory());
      form->setAttribute(Qt::WA_DeleteOnClose, false);
      form->show();
      processEvents();
      check(*form);
    }
  }

  static QString controlOf(const Form& form, QWidget* widget) {
    for (QWidget* w = widget; w && w != &form; w = w->parentWidget())
      if (w->property("zenfoControl").isValid()) return w->property("zenfoControl").toString();
    return {};
  }

  static void report(const std::set<std::string>& faults) {
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
  }
  static std::string fault(const Form& form, const QString& control, const QString& what) {
    return (form.name() + QStringLiteral(": ") + control + QStringLiteral(" ") + what).toStdString();
  }

 private:
  std::vector<WindowRegistration> before_;
};

TEST_F(WindowBehaviourTest, EveryWindowOpensWithTheFocusWhereTypingGoes) {
  std::set<std::string> faults;
  forEachWindow([&](Form& form) {
    bool anyInput = false;
    for (const QString& name : form.controlNames()) {
      QWidget* w = form.control(name);
      if (w && w->isVisibleTo(&form) && w->focusPolicy() != Qt::NoFocus && typingReaches(w)) anyInput = true;
    }
    if (!anyInput) return;  // a window that only shows
    QWidget* focused = form.focusWidget();
    if (!focused) {
      faults.insert(fault(form, QStringLiteral("(none)"), QStringLiteral("has the focus at opening")));
      return;
    }
    if (!typingReaches(focused))
      faults.insert(fault(form, controlOf(form, focused),
                          QStringLiteral("has the focus at opening (a %1), but typing does nothing there")
                              .arg(QString::fromLatin1(focused->metaObject()->className()))));
  });
  report(faults);
}

// Where a window's own description names the control that has the focus when it opens, that
// control has it, not a tab strip or a grid.
TEST_F(WindowBehaviourTest, WindowsOpenWithTheFocusOnTheControlTheirDescriptionNames) {
  std::set<QString> met;
  std::set<std::string> faults;
  forEachWindow([&](Form& form) {
    const auto it = openingFocusNamed().find(form.name());
    if (it == openingFocusNamed().end()) return;
    met.insert(it->first);
    const QString focused = controlOf(form, form.focusWidget());
    if (focused != it->second)
      faults.insert(fault(form, focused.isEmpty() ? QStringLiteral("(none)") : focused,
                          QStringLiteral("has the focus at opening instead of ") + it->second));
  });
  for (const auto& [window, control] : openingFocusNamed())
    if (!met.count(window)) faults.insert(window.toStdString() + " is not registered");
  report(faults);
}

// The registered windows with a default button, the one Enter in a field presses, and that
// button: the VAT settlement and position windows, answered as a whole, and the boxes that only
// ask. Everywhere else Enter in a field is the operator moving on, and a pressed "Registra" would
// register what was half typed.
const std::map<std::string, std::string>& windowsWithADefaultButton() {
  static const std::map<std::string, std::string> named = {
      {"LIQIVA", "command1"}, {"LIQIVAXX", "command1"}, {"LIQIVA1", "command1"},
      {"VIVA", "command1"},   {"REGCRED", "command1"},
      {"ABOUT", "command1"},  {"APANNO", "command1"},   {"VALL2", "command1"},
  };
  return named;
}

TEST_F(WindowBehaviourTest, OnlyTheWindowsAnsweredAsAWholeHaveADefaultButton) {
  std::map<std::string, std::string> found;
  forEachWindow([&](Form& form) {
    QStringList defaults;
    for (const QString& name : form.controlNames())
      if (auto* button = form.control<QPushButton>(name); button && button->isDefault()) defaults << name;
    if (!defaults.isEmpty()) found[form.name().toStdString()] = defaults.join(u' ').toStdString();
  });
  EXPECT_EQ(found, windowsWithADefaultButton());
}

// Enter in a single-line field of any other window presses no button and asks nothing, whatever
// the field holds; the field keeps its text.
TEST_F(WindowBehaviourTest, EnterInAFieldPressesNoButtonWhereTheWindowNamesNoDefault) {
  std::set<std::string> faults;
  forEachWindow([&](Form& form) {
    if (windowsWithADefaultButton().count(form.name().toStdString())) return;
    QStringList pressed;
    for (const QString& name : form.controlNames())
      if (auto* button = form.control<QPushButton>(name))
        QObject::connect(button, &QPushButton::clicked, &form, [&pressed, name] { pressed << name; });
    for (const QString& name : form.controlNames()) {
      QWidget* control = form.control(name);
      auto* edit = qobject_cast<QLineEdit*>(control);
      if (auto* combo = qobject_cast<QComboBox*>(control)) edit = combo->lineEdit();
      if (!edit || edit->isReadOnly() || !control->isEnabled() || !control->isVisibleTo(&form)) continue;
      focusControl(form, name);
      if (focusedControl(form) != name) continue;  // its neighbour's rule kept the focus
      messages.clear();
      pressed.clear();
      const QString before = edit->text();
      pressKey(form, name, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      if (!pressed.isEmpty()) faults.insert(fault(form, name, QStringLiteral("pressed ") + pressed.join(u' ') + " on Enter"));
      if (!messages.shown().empty())
        faults.insert(fault(form, name, QStringLiteral("showed \"") + messages.prompts().join(u' ') + "\" on Enter"));
      if (edit->text() != before) faults.insert(fault(form, name, QStringLiteral("lost its text on Enter")));
    }
  });
  report(faults);
}

// WCAG's contrast ratio of two plain colours, 1 to 21.
double contrast(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double x = luminance(a), y = luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// On every page of every tab strip, Tab goes round from the strip's bar through the controls of
// the page in sight, then the window's own controls, each once, and back to the bar; Shift+Tab
// goes the same round backwards.
TEST_F(WindowBehaviourTest, EveryTabPageIsOneRoundFromItsStripThroughThePageToTheRest) {
  std::set<std::string> faults;
  forEachWindow([&](Form& form) {
    // Where Tab stops: a widget that takes the focus itself, in sight and enabled.
    auto stopsAt = [&](QWidget* w) {
      return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisibleTo(&form) && w->isEnabled();
    };
    for (QTabWidget* strip : form.findChildren<QTabWidget*>()) {
      QWidget* bar = strip->focusProxy();
      if (!bar || !stopsAt(bar)) continue;
      for (int page = 0; page < strip->count(); ++page) {
        strip->setCurrentIndex(page);
        const QString where = QStringLiteral("(page %1)").arg(page + 1);
        QList<QWidget*> forwards, backwards;
        for (QWidget* w = bar->nextInFocusChain(); w != bar && forwards.size() < 10000; w = w->nextInFocusChain())
          if (stopsAt(w)) forwards << w;
        for (QWidget* w = bar->previousInFocusChain(); w != bar && backwards.size() < 10000; w = w->previousInFocusChain())
          if (stopsAt(w)) backwards << w;
        std::reverse(backwards.begin(), backwards.end());
        if (forwards != backwards) faults.insert(fault(form, where, QStringLiteral("goes round another way with Shift+Tab")));
        for (QWidget* w : form.findChildren<QWidget*>())
          if (stopsAt(w) && w != bar && forwards.count(w) != 1)
            faults.insert(fault(form, controlOf(form, w), where + QStringLiteral(" is reached %1 times in a round").arg(forwards.count(w))));
        const QWidget* shown = strip->currentWidget();
        const auto afterPage = std::find_if(forwards.begin(), forwards.end(), [&](QWidget* w) { return !shown->isAncestorOf(w); });
        if (std::any_of(afterPage, forwards.end(), [&](QWidget* w) { return shown->isAncestorOf(w); }))
          faults.insert(fault(form, where, QStringLiteral("is left by Tab before all its controls are reached")));
      }
    }
  });
  report(faults);
}

// Whether a screen reader finds the focus in `control`: the window's focused child (a view's
// current cell, where it has one) is the control or a part of it, says it is focused, and stands in the accessibility tree, each step up
// to the window one of its parent's children as the tree lists them.
bool accessiblyFocused(Form& form, QWidget& control) {
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
  QAccessibleInterface* focused = window ? window->focusChild() : nullptr;
  // Down to a view's current cell, where a view has one.
  for (int depth = 0; focused && depth < 8; ++depth) {
    QAccessibleInterface* inner = focused->focusChild();
    if (!inner || inner == focused) break;
    focused = inner;
  }
  if (!focused || !focused->state().focused) return false;
  QAccessibleInterface* holder = focused;  // a cell stands for no object: its view does
  while (holder && !holder->object()) holder = holder->parent();
  auto* object = holder ? qobject_cast<QWidget*>(holder->object()) : nullptr;
  if (!object || !(object == &control || control.isAncestorOf(object))) return false;
  for (QAccessibleInterface* at = focused; at != window; at = at->parent())
    if (!at->parent() || at->parent()->indexOfChild(at) < 0) return false;
  return true;
}

// Holds the window's own focus rules off while it lives: each control still handles its focus
// coming and going as the toolkit does, but the window never hears of it, so no rule runs. What
// Tab walks then is the window's order alone.
class FocusRulesHeldOff : public QObject {
 public:
  explicit FocusRulesHeldOff(Form& form) : form_(form) {
    for (QWidget* w : form.findChildren<QWidget*>()) w->installEventFilter(this);
  }
  ~FocusRulesHeldOff() override {
    for (QWidget* w : form_.findChildren<QWidget*>()) w->removeEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) return false;
    watched->event(event);  // the control itself, past the window's filters
    return true;
  }

 private:
  Form& form_;
};

// Tab and Shift+Tab over every registered window and every page of its tab strips. By the
// window's order alone, Tab goes round the controls in sight and back to where it started,
// Shift+Tab goes the same round the other way, every control at the window's foot (outside its
// tab strips) is on the round, and from any control that takes the focus Tab comes onto it. A
// control that hands the focus on as it gets it is no stop. With the window's rules running, as
// the operator meets them: Shift+Tab goes back one stop of that round at a time, and Tab goes on
// along it (a rule may send the focus further on, as to a VAT code from its taxable amount, never
// back) and comes round; only a field that refuses to be left, and says so with a beep or a
// message, holds the focus, since the operator puts it right there.
TEST_F(WindowBehaviourTest, TabAndShiftTabGoOneRoundBothWaysThroughTheFootFromAnyControl) {
  std::set<std::string> faults;
  forEachWindow([&](Form& form) {
    activateWindow(&form);
    auto inSight = [&](QWidget* w) { return w != &form && form.isAncestorOf(w) && w->isVisibleTo(&form) && w->isEnabled(); };
    auto stopsAt = [&](QWidget* w) { return inSight(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy(); };
    // The options of one group are one stop: Tab enters the group at its chosen option and leaves
    // it (the arrows move within it), and a rule may choose another.
    const auto stopOf = [](QWidget* w) -> QWidget* {
      auto* option = qobject_cast<QRadioButton*>(w);
      if (!option || !option->autoExclusive()) return w;
      for (QRadioButton* first : option->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (first->autoExclusive()) return first;
      return w;
    };
    const auto onRound = [&](QWidget* w, const QList<QWidget*>& round) {
      return std::any_of(round.begin(), round.end(), [&](QWidget* r) { return stopOf(r) == stopOf(w); });
    };
    auto onStrip = [&](QWidget* w) {
      for (QWidget* up = w->parentWidget(); up && up != &form; up = up->parentWidget())
        if (qobject_cast<QTabWidget*>(up)) return true;
      return false;
    };
    auto nameOf = [&](QWidget* w) {
      if (!w) return QStringLiteral("(nothing)");
      const QString control = controlOf(form, w);
      return control.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : control;
    };
    auto names = [&](const QList<QWidget*>& list) {
      QStringList out;
      for (QWidget* w : list) out << nameOf(w);
      return out.join(QStringLiteral(" -> "));
    };
    // What the window said, beeps and boxes, so far.
    auto spoken = [&] { return messages.beeps() + messages.prompts().size(); };
    auto press = [&](bool forwards) {
      QWidget* at = QApplication::focusWidget();
      if (!at) return at;
      const int key = forwards ? Qt::Key_Tab : Qt::Key_Backtab;
      const Qt::KeyboardModifiers modifiers = forwards ? Qt::NoModifier : Qt::ShiftModifier;
      const QString text = forwards ? QStringLiteral("\t") : QString();
      QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
      QApplication::sendEvent(at, &down);
      QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
      QApplication::sendEvent(at, &up);
      processEvents();
      return QApplication::focusWidget();
    };
    // Gives `w` the focus; false when the window's rules hand it elsewhere.
    auto focusOn = [&](QWidget* w) {
      w->setFocus(Qt::OtherFocusReason);
      processEvents();
      return QApplication::focusWidget() == w;
    };

    // Each page of each strip in sight, the window alone when it has none.
    std::vector<std::pair<QTabWidget*, int>> views;
    for (QTabWidget* strip : form.findChildren<QTabWidget*>())
      for (int page = 0; page < strip->count(); ++page) views.push_back({strip, page});
    if (views.empty()) views.push_back({nullptr, 0});
    // A grid holding rows, as the windows fill them: Tab must not run round its cells.
    for (QTableWidget* grid : form.findChildren<QTableWidget*>())
      if (grid->rowCount() == 0) grid->setRowCount(2);
    for (const auto& [strip, page] : views) {
      if (strip) {
        if (!strip->isVisibleTo(&form)) continue;
        strip->setCurrentIndex(page);
        processEvents();
      }
      const QString where = strip ? QStringLiteral("(%1, page %2)").arg(nameOf(strip)).arg(page + 1) : QString();
      QList<QWidget*> stops, foot;
      for (QWidget* w : form.findChildren<QWidget*>()) {
        if (!stopsAt(w)) continue;
        stops << w;
        if (!onStrip(w)) foot << w;
      }
      if (stops.isEmpty()) continue;
      QWidget* start = foot.isEmpty() ? stops.first() : foot.first();

      // The round by Tab from `at` as the window stands, by its order alone: closed when Tab came
      // back to `at`, where the focus then is.
      struct Round {
        QList<QWidget*> stops;
        bool closed = false;
      };
      const auto roundFrom = [&](QWidget* at) {
        FocusRulesHeldOff heldOff(form);
        Round r{{at}};
        if (!focusOn(at)) return r;
        for (qsizetype turn = 0; turn <= stops.size() + 1; ++turn) {
          QWidget* reached = press(true);
          if ((r.closed = reached == at)) break;
          r.stops << reached;
          if (!reached || !form.isAncestorOf(reached) || r.stops.count(reached) > 1) break;
        }
        return r;
      };

      // The window's order alone.
      const Round round = roundFrom(start);
      if (!round.closed) {
        faults.insert(fault(form, where, QStringLiteral("is not one round by Tab: ") + names(round.stops)));
        continue;
      }
      {
        FocusRulesHeldOff heldOff(form);
        QList<QWidget*> back{start};
        for (qsizetype turn = 1; turn < round.stops.size() + 1; ++turn) back << press(false);
        QList<QWidget*> expected{start};
        for (qsizetype i = round.stops.size() - 1; i >= 0; --i) expected << round.stops[i];
        if (back != expected)
          faults.insert(fault(form, where, QStringLiteral("goes round by Tab %1, but by Shift+Tab %2").arg(names(round.stops), names(back))));
        for (QWidget* w : foot)
          if (!onRound(w, round.stops))
            faults.insert(fault(form, nameOf(w), where + QStringLiteral(" at the window's foot is not on the round of Tab")));
        // Every stop of the window's own making shows the operator where the focus is: it looks
        // otherwise with the focus than once the focus has gone on to the next stop; and it tells
        // a screen reader, which follows the window's focused child down to a control that says
        // it is focused. (Qt's own controls show it as the style draws them.)
        for (qsizetype i = 0; i < round.stops.size() && round.stops.size() > 1; ++i) {
          QWidget* w = round.stops[i];
          const ControlSpec* spec = form.controlSpec(controlOf(form, w));
          if (!spec || spec->kind != ControlKind::Custom || !focusOn(w)) continue;
          // The control as the operator sees it, the part that takes the focus (a grid's cells)
          // and the rest.
          QWidget* control = form.control(spec->name);
          if (!accessiblyFocused(form, *control))
            faults.insert(fault(form, nameOf(w), where + QStringLiteral(" has the focus unknown to accessibility")));
          const QImage focused = control->grab().toImage();
          if (!focusOn(round.stops[(i + 1) % round.stops.size()])) continue;
          if (control->grab().toImage() == focused)
            faults.insert(fault(form, nameOf(w), where + QStringLiteral(" shows no sign of having the focus")));
        }
        // From any control that takes the focus, Tab comes onto the round.
        for (QWidget* w : form.findChildren<QWidget*>()) {
          if (round.stops.contains(w) || !inSight(w) || w->focusPolicy() == Qt::NoFocus || w->focusProxy() || !focusOn(w)) continue;
          bool reached = false;
          for (qsizetype turn = 0; turn <= round.stops.size() + 1 && !reached; ++turn) reached = round.stops.contains(press(true));
          if (!reached) faults.insert(fault(form, nameOf(w), where + QStringLiteral(" never reaches the round by Tab")));
        }
      }
      if (round.stops.size() == 1) continue;

      // The window's rules running, which may change what is in sight as they go: each step is
      // judged against the round as the window stood before the press.
      // Steps by Tab from `from` to `to` along `r`, 0 where either is not on it.
      const auto stepsOn = [&](const QList<QWidget*>& r, QWidget* from, QWidget* to) {
        qsizetype a = -1, b = -1;
        for (qsizetype i = 0; i < r.size(); ++i) {
          if (stopOf(r[i]) == stopOf(from)) a = i;
          if (stopOf(r[i]) == stopOf(to)) b = i;
        }
        return a >= 0 && b >= 0 ? (b - a + r.size()) % r.size() : qsizetype(0);
      };
      const auto inSightNow = [&] {
        QList<QWidget*> now;
        for (QWidget* w : form.findChildren<QWidget*>())
          if (stopsAt(w)) now << w;
        return now;
      };
      for (const bool forwards : {true, false}) {
        // Entering the start from elsewhere is the rules' first say.
        if (!focusOn(round.stops[1]) || !focusOn(start)) break;
        const Round entered = roundFrom(start);  // as the rules left the window on the way in
        QList<QWidget*> standing = entered.closed ? entered.stops : round.stops, sight = inSightNow(), walked{start};
        bool refused = false, off = false;
        while (!refused && !off && walked.size() <= 2 * stops.size() + 2) {
          QWidget* from = walked.last();
          const int said = spoken();
          QWidget* reached = press(forwards);
          if ((refused = reached == from && spoken() > said)) break;  // a field that refuses, and says so
          walked << reached;
          if (!reached || !form.isAncestorOf(reached)) {
            off = true;
            break;
          }
          if (standing.contains(reached) || stopOf(reached) != reached) {
            const qsizetype steps = forwards ? stepsOn(standing, from, reached) : stepsOn(standing, reached, from);
            // Tab goes on, never past the start; Shift+Tab goes back one stop.
            off = forwards ? steps == 0 || (stopOf(from) != stopOf(start) && steps > stepsOn(standing, from, start))
                           : steps != 1;
          }
          if (stopOf(reached) == stopOf(start)) break;
          if (inSightNow() != sight) {
            sight = inSightNow();
            const Round now = roundFrom(reached);
            if (now.closed) standing = now.stops;
          }
        }
        if (off || (!refused && stopOf(walked.last()) != stopOf(start)))
          faults.insert(fault(form, where, QStringLiteral("by %1 with its rules goes %2, off the round %3")
                                               .arg(forwards ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab"), names(walked), names(round.stops))));
      }
    }
  });
  report(faults);
}

TEST_F(WindowBehaviourTest, ReadOnlyFieldsReadUnderEveryThemeAlsoAfterTheProgramChangedThem) {
  QPixmap picture(64, 64);
  picture.fill(QColor(40, 60, 120));  // a dark picture: whatever takes its "colour" reads black
  std::set<std::string> faults;
  for (const bool themed : {false, true}) {
    setWindowThemePicture(themed ? picture : QPixmap());
    forEachWindow([&](Form& form) {
      const QString theme = themed ? QStringLiteral(" (picture theme)") : QString();
      auto check = [&](const QString& name, QWidget* w, const QString& when) {
        const QPalette::ColorGroup group = w->isEnabled() ? QPalette::Active : QPalette::Disabled;
        const QBrush base = w->palette().brush(group, QPalette::Base);
        if (base.style() != Qt::SolidPattern) {
          faults.insert(fault(form, name, QStringLiteral("has a picture for its base%1%2").arg(when, theme)));
          return;
        }
        const double ratio = contrast(w->palette().color(group, QPalette::Text), base.color());
        if (ratio < 3)
          faults.insert(fault(form, name, QStringLiteral("text contrasts %1:1 with its base%2%3")
                                              .arg(ratio, 0, 'f', 1).arg(when, theme)));
      };
      for (const QString& name : form.controlNames()) {
        QWidget* w = form.control(name);
        const auto* edit = qobject_cast<QLineEdit*>(w);
        const auto* text = qobject_cast<QTextEdit*>(w);
        if (!(edit && edit->isReadOnly()) && !(text && text->isReadOnly())) continue;
        check(name, w, QString());
        // The program writes into the field: its change handlers may recolour it.
        form.setText(name, QStringLiteral("1.000,00"));
        processEvents();
        check(name, w, QStringLiteral(" once changed"));
      }
    });
  }
  report(faults);
}

TEST_F(WindowBehaviourTest, ListsCombosAndGridColumnsShowTheirTextsWhole) {
  std::set<std::string> faults;
  forEachWindow([&](Form& form) {
    for (const QString& name : form.controlNames()) {
      QWidget* w = form.control(name);
      if (!w || !w->isVisibleTo(&form)) continue;
      if (auto* list = qobject_cast<QListWidget*>(w)) {
        const int room = list->viewport()->width();
        for (int i = 0; i < list->count(); ++i) {
          const int needed = list->visualItemRect(list->item(i)).left() +
                             list->fontMetrics().horizontalAdvance(list->item(i)->text());
          if (needed > room)
            faults.insert(fault(form, name, QStringLiteral("cuts \"%1\" (%2 px in %3)")
                                                .arg(list->item(i)->text()).arg(needed).arg(room)));
        }
      } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // The open list shows each item whole.
        const int room = std::max(combo->width(), combo->view()->minimumWidth());
        for (int i = 0; i < combo->count(); ++i) {
          const int needed = combo->fontMetrics().horizontalAdvance(combo->itemText(i));
          if (needed > room)
            faults.insert(fault(form, name, QStringLiteral("cuts the item \"%1\" (%2 px in %3)")
                                                .arg(combo->itemText(i)).arg(needed).arg(room)));
        }
      }
      // Every column of a grid lies inside its view, and its caption fits it.
      QList<QTableView*> tables = w->findChildren<QTableView*>();
      if (auto* self = qobject_cast<QTableView*>(w)) tables << self;
      for (QTableView* table : tables) {
        if (!table->isVisibleTo(&form) || !table->model()) continue;
        QHeaderView* header = table->horizontalHeader();
        if (header->isHidden() && table->model()->columnCount() <= 1) continue;
        int width = 0, lastShown = -1;
        for (int c = 0; c < header->count(); ++c)
          if (!header->isSectionHidden(c) && header->sectionSize(c) > 0) lastShown = c;
        for (int c = 0; c < header->count(); ++c) {
          if (header->isSectionHidden(c) || header->sectionSize(c) == 0) continue;
          // A last text column (a note) may run past the view: the scroll bar reaches it.
          if (c < lastShown) width += header->sectionSize(c);
          const QString caption = table->model()->headerData(c, Qt::Horizontal).toString();
          const int needed = header->fontMetrics().horizontalAdvance(caption) + 6;
          if (!header->isHidden() && needed > header->sectionSize(c))
            faults.insert(fault(form, name, QStringLiteral("cuts the caption \"%1\" of column %2 (%3 px in %4)")
                                                .arg(caption).arg(c).arg(needed).arg(header->sectionSize(c))));
        }
        if (width > table->viewport()->width())
          faults.insert(fault(form, name, QStringLiteral("shows %1 px of its columns in %2 px: some are cut")
                                              .arg(width).arg(table->viewport()->width())));
      }
    }
  });
  report(faults);
}

} // namespace
} // namespace zenfo::test
