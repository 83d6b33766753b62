#include "common/ui/forms/windows.h"

#include "common/forms/twips.h"
#include "common/ui/forms/window_fit.h"
#include "platform/seam.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace zenfo {

namespace {

QPointer<QMdiArea> theMdiArea;
QList<QPointer<Form>> formsOpened;
Seam<ModalShownHandler> modalShownHandler;

void registerForm(Form* form) {
  formsOpened.removeAll(nullptr);
  if (!formsOpened.contains(form)) formsOpened.append(form);
}

Qt::WindowFlags frameFlags(const FormSpec& spec) {
  if (!spec.titleBar) return Qt::FramelessWindowHint;
  Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (spec.closeBox) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  return flags;
}

QMdiSubWindow* subWindowOf(Form* form) { return qobject_cast<QMdiSubWindow*>(form->parentWidget()); }

QRect screenRect() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// The room a top-level window has on the screen it opens on, its panels left out.
QSize topLevelRoom() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return topLevelWindowRoom(screen ? screen->availableGeometry().size() : SmallestScreen);
}

void placeTopLevel(Form* form) {
  const QRect screen = screenRect();
  const QPoint at = placementFor(form->spec().placement, form->frameGeometry().size(), screen.size());
  if (at.x() >= 0 || at.y() >= 0) form->move(screen.topLeft() + at);
}

void bringToFront(Form* form) {
  if (QMdiSubWindow* sub = subWindowOf(form)) {
    sub->show();
    if (sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
    sub->raise();
    return;
  }
  form->show();
  form->raise();
  form->activateWindow();
}

} // namespace

QMdiSubWindow* placeInMdiArea(QMdiArea& area, Form& form) {
  QMdiSubWindow* sub = area.addSubWindow(&form, frameFlags(form.spec()));
  const QMargins frame = sub->contentsMargins();
  if (fitWindowInto(form, childWindowRoom(area, QSize(frame.left() + frame.right(), frame.top() + frame.bottom()))))
    sub->adjustSize();
  sub->setWindowTitle(form.spec().caption);
  sub->setAccessibleName(form.accessibleName());
  sub->show();
  const QPoint at = placementFor(form.spec().placement, sub->size(), area.viewport()->size());
  if (at.x() >= 0 || at.y() >= 0) sub->move(at);
  return sub;
}

void setMdiArea(QMdiArea* area) { theMdiArea = area; }
QMdiArea* mdiArea() { return theMdiArea; }

QPoint placementFor(Placement placement, QSize window, QSize area) {
  const int freeWidth = area.width() - window.width();
  const int freeHeight = area.height() - window.height();
  // A window larger than its area starts at the area's top-left, its title bar in reach; the
  // rest is scrolled to.
  switch (placement) {
    case Placement::Centred: return QPoint(std::max(0, freeWidth / 2), std::max(0, freeHeight / 2));
    case Placement::EntryRule: return QPoint(std::max(0, freeWidth / 2), std::max(0, freeHeight / 8));
    case Placement::AtTop: return QPoint(std::max(0, freeWidth / 2), twipsToPixels(10));
    case Placement::TopEdge: return QPoint(std::max(0, freeWidth / 2), twipsToPixels(1));
    case Placement::AsDesigned: break;
  }
  return QPoint(-1, -1);
}

Form* findOpenWindow(const QString& name) {
  for (const QPointer<Form>& form : formsOpened)
    if (form && !form->isClosed() && form->name() == name) return form;
  return nullptr;
}

QList<Form*> openForms() {
  QList<Form*> forms;
  for (const QPointer<Form>& form : formsOpened)
    if (form && !form->isClosed()) forms.append(form);
  return forms;
}

int visibleWindowCount() {
  int count = 0;
  for (Form* form : openForms()) {
    QMdiSubWindow* sub = subWindowOf(form);
    if (sub ? sub->isVisible() : form->isVisible()) ++count;
  }
  return count;
}

Form* openWindow(const QString& name, const FormFactory& factory, OpenMode mode) {
  if (Form* open = findOpenWindow(name)) {
    bringToFront(open);
    return open;
  }
  Form* form = factory();
  if (!form) return nullptr;
  if (mode == OpenMode::Modal) {
    showModal(form);
    return nullptr;
  }
  showChild(form);
  return form;
}

void showChild(Form* form) {
  registerForm(form);
  form->runLoad();
  if (form->isClosed()) return;  // the load step gave up
  if (theMdiArea) {
    QMdiSubWindow* sub = placeInMdiArea(*theMdiArea, *form);
    // The sub-window's activation hands the focus to its first focusable child; the window's own
    // opening focus goes back once the activation is done.
    QObject::connect(sub, &QMdiSubWindow::windowStateChanged, form, [form](Qt::WindowStates was, Qt::WindowStates now) {
      if (!(was & Qt::WindowActive) && (now & Qt::WindowActive)) form->settleOpeningFocus();
    });
    theMdiArea->setActiveSubWindow(sub);
    return;
  }
  form->setWindowFlags(Qt::Window | frameFlags(form->spec()));
  fitWindowInto(*form, topLevelRoom());
  form->show();
  placeTopLevel(form);  // once shown, the frame's size is known
  form->activateWindow();
}

void showModal(Form* form) {
  registerForm(form);
  form->runLoad();
  if (form->isClosed()) return;
  // The window that was active gets the focus back when this one goes, as the window manager
  // would do it (and where there is none, as on the offscreen platform).
  QPointer<QWidget> previouslyActive = QApplication::activeWindow();
  QWidget* owner = theMdiArea ? theMdiArea->window() : nullptr;
  form->setParent(owner, Qt::Dialog | frameFlags(form->spec()));
  fitWindowInto(*form, topLevelRoom());
  form->setWindowModality(Qt::ApplicationModal);
  form->show();
  placeTopLevel(form);
  form->activateWindow();

  QPointer<Form> guard(form);
  QEventLoop loop;
  QObject::connect(form, &Form::hidden, &loop, &QEventLoop::quit);
  QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
  if (modalShownHandler) {
    QMetaObject::invokeMethod(
        &loop,
        [guard] {
          if (guard && !guard->isClosed() && modalShownHandler) modalShownHandler.get()(*guard);
        },
        Qt::QueuedConnection);
  }
  if (guard && guard->isVisible()) loop.exec(QEventLoop::DialogExec);
  if (guard && guard->isVisible()) guard->hide();
  if (previouslyActive && previouslyActive->isVisible()) previouslyActive->activateWindow();
}

ModalShownHandler setModalShownHandler(ModalShownHandler handler) {
  return modalShownHandler.set(std::move(handler));
}

} // namespace zenfo
