#include "common/ui/forms/window_fit.h"

#include "common/ui/forms/form.h"

#include <QMdiArea>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <vector>

namespace zenfo {

namespace {

const char* const FitGroundName = "zenfoScrollingGround";

// The window's widgets in the order Tab visits them.
std::vector<QWidget*> focusChain(QWidget& window) {
  std::vector<QWidget*> chain;
  for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
    if (window.isAncestorOf(w)) chain.push_back(w);
  return chain;
}

} // namespace

QSize childWindowRoom(const QMdiArea& area, QSize frame) {
  // The main window's menu, tool and status bars stay what they are; the rest of the screen is
  // the area's.
  const QWidget* main = area.window();
  const QSize around = main->size() - area.viewport()->size();
  const QSize smallest = SmallestScreen - WindowManagerFrame - around - frame;
  // Inside the area's border, with the room its scroll bars take when they show: a window that
  // fits there makes none show.
  return smallest.expandedTo(area.contentsRect().size() - frame);
}

QSize topLevelWindowRoom(QSize screen) { return screen.expandedTo(SmallestScreen) - WindowManagerFrame; }

bool fitWindowInto(Form& form, QSize room) {
  if (form.findChild<QScrollArea*>(QLatin1String(FitGroundName), Qt::FindDirectChildrenOnly)) return true;
  const QSize design = form.size();
  if (design.width() <= room.width() && design.height() <= room.height()) return false;

  const std::vector<QWidget*> chain = focusChain(form);
  auto* scroller = new QScrollArea(&form);
  scroller->setObjectName(QLatin1String(FitGroundName));
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setFocusPolicy(Qt::NoFocus);
  // The window's own ground (its colour or the theme's picture) shows through.
  scroller->setAutoFillBackground(false);
  scroller->viewport()->setAutoFillBackground(false);
  auto* ground = new QWidget;
  ground->setFixedSize(design);
  for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child == scroller) continue;
    const QRect at = child->geometry();
    // Hidden by the window's own code, not merely waiting for the window to be shown.
    const bool hidden = child->testAttribute(Qt::WA_WState_ExplicitShowHide) && child->isHidden();
    child->setParent(ground);
    child->setGeometry(at);
    child->setVisible(!hidden);
  }
  scroller->setWidget(ground);
  ground->setAutoFillBackground(false);

  // Where a scroll bar is needed it takes its room from the other side too.
  const int bar = scroller->verticalScrollBar()->sizeHint().width();
  QSize shown(std::min(design.width(), room.width()), std::min(design.height(), room.height()));
  if (design.width() > shown.width()) shown.setHeight(std::min(design.height() + bar, room.height()));
  if (design.height() > shown.height()) shown.setWidth(std::min(design.width() + bar, room.width()));
  form.setFixedSize(shown);
  scroller->setGeometry(0, 0, shown.width(), shown.height());
  scroller->show();
  for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
  return true;
}

} // namespace zenfo
