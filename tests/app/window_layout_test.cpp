// Every registered window at its design size, each page of its tab strips shown in turn: what
// the operator sees must lie inside its container, a caption must fit its control in the font
// the program draws it with (every tab's too, in sight on its strip), and two controls of one
// container must not cover each other.
// A window joins these checks by being registered.
#include "app/register_all_windows.h"
#include "common/ui/forms/forms.h"
#include "common/ui/forms/window_fit.h"
#include "support/gui_test.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>

#include <memory>
#include <set>

namespace zenfo::test {
namespace {

QString plainCaption(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

// Where a frame draws its title, in the frame's own coordinates.
QRect groupBoxTitle(const QGroupBox* box) {
  QStyleOptionGroupBox option;
  option.initFrom(box);
  option.text = box->title();
  option.textAlignment = box->alignment();
  option.lineWidth = 1;
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
}

// How far a text wrapped at the room's width reaches past the room, 0 when it fits.
int wrappedOverflow(const QFontMetrics& metrics, const QString& text, const QRect& room) {
  if (text.isEmpty()) return 0;
  const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
  return std::max({needed.width() - room.width(), needed.height() - room.height(), 0});
}

// How many pixels the control's caption needs beyond the room it has, 0 when it fits.
int captionOverflow(const QWidget* widget, const ControlSpec& spec) {
  const QFontMetrics metrics(widget->font());
  switch (spec.kind) {
    case ControlKind::Label: {
      const auto* label = static_cast<const QLabel*>(widget);
      return wrappedOverflow(metrics, label->text(), label->contentsRect());
    }
    case ControlKind::CheckBox:
    case ControlKind::OptionButton: {
      // The caption starts right of the indicator and its spacing; a check box wraps it.
      const auto* box = static_cast<const QAbstractButton*>(widget);
      if (box->text().isEmpty()) return 0;
      QStyleOptionButton option;
      option.initFrom(box);
      option.text = box->text();
      const bool check = spec.kind == ControlKind::CheckBox;
      const QRect room = widget->style()->subElementRect(
          check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, widget);
      if (check) return wrappedOverflow(metrics, box->text(), QRect(room.x(), 0, room.width(), widget->height()));
      return std::max({metrics.horizontalAdvance(box->text()) - room.width(), metrics.height() - widget->height(), 0});
    }
    case ControlKind::Button: {
      const auto* button = static_cast<const QPushButton*>(widget);
      if (button->text().isEmpty()) return 0;
      QStyle* style = widget->style();
      const int margins = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, widget) +
                          2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget);
      const int width = metrics.horizontalAdvance(plainCaption(button->text())) + margins;
      return std::max({width - widget->width(), metrics.height() - widget->height(), 0});
    }
    case ControlKind::Frame: {
      const auto* box = static_cast<const QGroupBox*>(widget);
      if (box->title().isEmpty()) return 0;
      const QRect title = groupBoxTitle(box);
      return std::max(title.x() + title.width() - widget->width(), 0);
    }
    default:
      return 0;
  }
}

// How far `inner` reaches past `outer` on its worst side, 0 when inside.
int overflow(const QRect& inner, const QRect& outer) {
  return std::max({outer.left() - inner.left(), inner.right() - outer.right(), outer.top() - inner.top(),
                   inner.bottom() - outer.bottom(), 0});
}

bool holds(const ControlSpec& spec) {
  return spec.kind == ControlKind::Frame || spec.kind == ControlKind::Picture;
}

// The faults of the window as it stands now (the pages its tab strips show).
void collectFaults(Form& form, std::set<std::string>& faults) {
  struct Shown {
    QWidget* widget;
    const ControlSpec* spec;
  };
  std::vector<Shown> shown;
  for (const QString& name : form.controlNames()) {
    QWidget* widget = form.control(name);
    if (widget && widget->isVisibleTo(&form)) shown.push_back({widget, form.controlSpec(name)});
  }
  auto fault = [&](const QString& control, const QString& what) {
    faults.insert((form.name() + QStringLiteral(": ") + control + QStringLiteral(" ") + what).toStdString());
  };
  for (const Shown& s : shown) {
    QWidget* parent = s.widget->parentWidget();
    const QString parentName = parent == &form ? QStringLiteral("the window")
                               : parent->objectName().isEmpty() ? QStringLiteral("its tab page")
                                                                : parent->objectName();
    if (const int out = overflow(s.widget->geometry(), parent->rect()))
      fault(s.spec->name, QStringLiteral("lies %1 px outside %2").arg(out).arg(parentName));
    if (const int cut = captionOverflow(s.widget, *s.spec))
      fault(s.spec->name, QStringLiteral("caption \"%1\" needs %2 px more").arg(form.text(s.spec->name)).arg(cut));
    if (auto* box = qobject_cast<QGroupBox*>(parent); box && !box->title().isEmpty()) {
      const QRect covered = s.widget->geometry() & groupBoxTitle(box);
      if (!covered.isEmpty())
        fault(s.spec->name, QStringLiteral("covers the title of %1 by %2x%3 px")
                                .arg(parentName).arg(covered.width()).arg(covered.height()));
    }
  }
  // Every tab of a strip in sight inside the strip, its caption whole on it (wrapped at its
  // blanks when the strip wraps it): no tab is left behind scroll arrows.
  for (const Shown& s : shown) {
    auto* tabs = qobject_cast<QTabWidget*>(s.widget);
    if (!tabs) continue;
    const QTabBar* bar = tabs->tabBar();
    for (int i = 0; i < tabs->count(); ++i) {
      const QString caption = plainCaption(tabs->tabText(i));
      const QRect tab = bar->tabRect(i);
      const int out = std::max(overflow(tab, bar->rect()), overflow(tab.translated(bar->pos()), tabs->rect()));
      if (out) fault(s.spec->name, QStringLiteral("tab \"%1\" lies %2 px outside the strip").arg(caption).arg(out));
      QStyleOptionTab option;
      option.initFrom(bar);
      option.rect = tab;
      option.shape = bar->shape();
      option.text = caption;
      const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
      if (const int cut = wrappedOverflow(bar->fontMetrics(), caption, room))
        fault(s.spec->name, QStringLiteral("tab caption \"%1\" needs %2 px more").arg(caption).arg(cut));
    }
  }
  for (size_t i = 0; i < shown.size(); ++i) {
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const Shown& a = shown[i];
      const Shown& b = shown[j];
      if (a.widget->parentWidget() != b.widget->parentWidget()) continue;
      const QRect covered = a.widget->geometry() & b.widget->geometry();
      // Neighbours the table puts a twip-rounding apart may share their one-pixel edge.
      if (covered.width() <= 1 || covered.height() <= 1) continue;
      // A frame drawn round controls that the table keeps beside it holds them.
      if ((holds(*a.spec) && a.widget->geometry().contains(b.widget->geometry())) ||
          (holds(*b.spec) && b.widget->geometry().contains(a.widget->geometry())))
        continue;
      fault(a.spec->name, QStringLiteral("overlaps %1 by %2x%3 px")
                              .arg(b.spec->name).arg(covered.width()).arg(covered.height()));
    }
  }
}

std::vector<QTabWidget*> tabStrips(Form& form) {
  std::vector<QTabWidget*> strips;
  for (const QString& name : form.controlNames())
    if (auto* tabs = form.control<QTabWidget>(name)) strips.push_back(tabs);
  return strips;
}

// Each registered window once (a window registered under two keys is checked once).
std::vector<WindowRegistration> eachWindowOnce() {
  std::vector<WindowRegistration> windows;
  QSet<QString> seen;
  for (const WindowRegistration& registration : registeredWindows()) {
    if (seen.contains(registration.window)) continue;
    seen.insert(registration.window);
    windows.push_back(registration);
  }
  return windows;
}

class WindowLayoutTest : public GuiTest {
 protected:
  WindowLayoutTest() : before_(takeWindowRegistrations()) { registerAllWindows(); }
  ~WindowLayoutTest() override { restoreWindowRegistrations(std::move(before_)); }

  // The window as its table builds it, shown at its design size; its load step does not run,
  // so nothing depends on the data files.
  static std::unique_ptr<Form> build(const WindowRegistration& registration) {
    std::unique_ptr<Form> form(registration.factory());
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    processEvents();
    return form;
  }

 private:
  std::vector<WindowRegistration> before_;
};

TEST_F(WindowLayoutTest, EveryWindowAndTabPageShowsItsControlsWholeAndApart) {
  const std::vector<WindowRegistration> windows = registeredWindows();
  ASSERT_FALSE(windows.empty());
  std::set<std::string> faults;
  for (const WindowRegistration& registration : windows) {
    std::unique_ptr<Form> form = build(registration);
    collectFaults(*form, faults);
    for (QTabWidget* tabs : tabStrips(*form)) {
      for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        processEvents();
        collectFaults(*form, faults);
      }
      tabs->setCurrentIndex(0);
    }
  }
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// The operator reaches the first field of every tab page with the mouse: the point at its
// centre is the control's, and a click there gives it the focus.
TEST_F(WindowLayoutTest, TheFirstControlOfEveryTabPageTakesAClickAtItsCentre) {
  int pagesChecked = 0;
  for (const WindowRegistration& registration : registeredWindows()) {
    std::unique_ptr<Form> form = build(registration);
    for (QTabWidget* tabs : tabStrips(*form)) {
      for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        processEvents();
        const QWidget* pageWidget = tabs->widget(page);
        QString first;
        for (const QString& name : form->controlNames()) {
          QWidget* widget = form->control(name);
          // Buttons are left out: their click starts what they do (a colour or file dialog).
          if (widget->parentWidget() == pageWidget && widget->isVisibleTo(form.get()) && widget->isEnabled() &&
              (widget->focusPolicy() & Qt::ClickFocus) && !qobject_cast<QPushButton*>(widget)) {
            first = name;
            break;
          }
        }
        if (first.isEmpty()) continue;
        SCOPED_TRACE((form->name() + QStringLiteral(" page ") + tabs->tabText(page) + QStringLiteral(": ") + first)
                         .toStdString());
        QWidget* control = form->control(first);
        const QPoint centre = control->mapTo(form.get(), control->rect().center());
        QWidget* hit = form->childAt(centre);
        EXPECT_TRUE(hit == control || control->isAncestorOf(hit));
        const QString focused = clickAt(*form, centre);
        // A read-only field hands the focus on by its window's design (a card's notes).
        if (!form->controlSpec(first)->readOnlyValue) {
          EXPECT_EQ(focused.toStdString(), first.toStdString());
        }
        ++pagesChecked;
      }
    }
  }
  EXPECT_GT(pagesChecked, 0);  // the registry does hold windows with tab strips
}

// With the main window filling a screen of 1600x1000 and one of 1024x768, the smallest the
// program is made for: every child window's frame lies inside the main window's area, title bar
// and close box in sight, every control still reached, and Ctrl+F4 closes it as its close box
// would. A window the area holds opens at its own size and shows no scroll bar, its own or the
// area's; one larger than the area scrolls inside its frame. A modal window's frame fits the
// screen, and one the screen holds does not scroll.
TEST_F(WindowLayoutTest, EveryWindowOpensAtItsSizeWhereTheScreenHoldsItAndScrollsOnlyWhereNot) {
  for (const QSize screen : {QSize(1600, 1000), SmallestScreen}) {
    const std::string onScreen = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
    SCOPED_TRACE(onScreen);
    // The main window as it stands maximised: its bars round an area that takes the rest.
    QWidget main;
    auto* column = new QVBoxLayout(&main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bars = new QWidget;
    bars->setFixedHeight(90);  // menu, tool and status bars
    column->addWidget(bars);
    auto* area = new QMdiArea;
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    column->addWidget(area, 1);
    main.resize(screen - WindowManagerFrame);
    main.show();
    processEvents();
    const QRect room = area->viewport()->rect();

    std::set<std::string> faults;
    int children = 0;
    for (const WindowRegistration& registration : eachWindowOnce()) {
      std::unique_ptr<Form> form(registration.factory());
      const QString name = form->name();
      const QSize design = form->size();
      auto fault = [&](const QString& what) {
        faults.insert(onScreen + " " + (name + QStringLiteral(": ") + what).toStdString());
      };
      if (registration.mode == OpenMode::Modal) {
        const bool scrolls = fitWindowInto(*form, topLevelWindowRoom(screen));
        const QSize frame = form->size() + WindowManagerFrame;
        if (frame.width() > screen.width() || frame.height() > screen.height())
          fault(QStringLiteral("%1x%2 px with its frame, larger than the screen").arg(frame.width()).arg(frame.height()));
        const QSize holds = screen - WindowManagerFrame;
        if (scrolls && design.width() <= holds.width() && design.height() <= holds.height())
          fault(QStringLiteral("scrolls, though the screen holds its %1x%2 px").arg(design.width()).arg(design.height()));
        continue;
      }
      ++children;
      QPointer<Form> shown = form.release();
      QMdiSubWindow* sub = placeInMdiArea(*area, *shown);
      area->setActiveSubWindow(sub);
      processEvents();
      if (const int out = overflow(sub->geometry(), room))
        fault(QStringLiteral("its frame lies %1 px outside the main window's area").arg(out));
      // What the window holds is all still there, inside the window or its scrolling ground.
      for (const QString& control : shown->controlNames())
        if (!shown->isAncestorOf(shown->control(control))) fault(control + QStringLiteral(" left the window"));
      const QMargins margins = sub->contentsMargins();
      const QSize holds = room.size() - QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
      const bool fits = design.width() <= holds.width() && design.height() <= holds.height();
      bool barShown = area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible();
      for (const QAbstractScrollArea* scroller : shown->findChildren<QAbstractScrollArea*>(Qt::FindDirectChildrenOnly))
        barShown = barShown || scroller->horizontalScrollBar()->isVisible() || scroller->verticalScrollBar()->isVisible();
      if (fits && (barShown || shown->size() != design))
        fault(QStringLiteral("opens %1x%2 px with a scroll bar, though the area holds its %3x%4 px")
                  .arg(shown->width()).arg(shown->height()).arg(design.width()).arg(design.height()));
      if (!fits && !barShown)
        fault(QStringLiteral("is larger than the area (%1x%2 px) and shows no scroll bar").arg(design.width()).arg(design.height()));
      QWidget* focus = QApplication::focusWidget();
      QKeyEvent closeKey(QEvent::KeyPress, Qt::Key_F4, Qt::ControlModifier);
      QApplication::sendEvent(focus && shown->isAncestorOf(focus) ? focus : shown.data(), &closeKey);
      processEvents();
      if (shown && !shown->isClosed() && shown->spec().closeBox) fault(QStringLiteral("Ctrl+F4 leaves it open"));
      if (shown && !shown->isClosed()) {
        shown->unload();
        processEvents();
      }
    }
    EXPECT_GT(children, 0);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
  }
}

} // namespace
} // namespace zenfo::test
