#include "startup/startup_hooks.h"

#include "platform/seam.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace zenfo {

namespace {

bool endRequested = false;

void leaveEveryEventLoop() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  // exit() leaves the loops that run now; the queued quit also ends the main loop when it has
  // not started yet, as during the main window's load.
  QCoreApplication::exit(0);
  QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

Seam<ProgramEndHandler> endHandler{leaveEveryEventLoop};
Seam<WorkingContextLabelsHandler> labelsHandler;

} // namespace

void endProgram() {
  endRequested = true;
  if (endHandler) endHandler.get()();
}

bool programEndRequested() { return endRequested; }

ProgramEndHandler setProgramEndHandler(ProgramEndHandler handler) {
  endRequested = false;
  return endHandler.set(std::move(handler));
}

WorkingContextLabelsHandler setWorkingContextLabelsHandler(WorkingContextLabelsHandler handler) {
  return labelsHandler.set(std::move(handler));
}

void showWorkingContextLabels(const QString& year, const QString& companyName) {
  if (labelsHandler) labelsHandler.get()(year, companyName);
}

} // namespace zenfo
