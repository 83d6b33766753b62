#include "startup/startup_hooks.h"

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

ProgramEndHandler endHandler = leaveEveryEventLoop;
WorkingContextLabelsHandler labelsHandler;

} // namespace

void EndProgram() {
  endRequested = true;
  if (endHandler) endHandler();
}

bool ProgramEndRequested() { return endRequested; }

ProgramEndHandler SetProgramEndHandler(ProgramEndHandler handler) {
  endRequested = false;
  std::swap(handler, endHandler);
  return handler;
}

WorkingContextLabelsHandler SetWorkingContextLabelsHandler(WorkingContextLabelsHandler handler) {
  std::swap(handler, labelsHandler);
  return handler;
}

void ShowWorkingContextLabels(const QString& year, const QString& companyName) {
  if (labelsHandler) labelsHandler(year, companyName);
}

} // namespace zenfo
