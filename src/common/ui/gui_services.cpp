/*
 * Hands the beep, the busy pointer and the link opener over to Qt, one lambda for each setter.
 */
#include "common/ui/gui_services.h"

#include "common/hourglass.h"
#include "common/message.h"
#include "platform/desktop.h"

#include <QApplication>
#include <QDesktopServices>

namespace zenfo {

void installGuiServices() {
  setBeepHandler([] { QApplication::beep(); });
  setBusyPointer([](bool on) {
    if (on) {
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
      // Qt stacks override cursors, so each one set needs its own restore.
      QGuiApplication::restoreOverrideCursor();
    }
  });
  setDesktopLauncher([](const QUrl& url) { return QDesktopServices::openUrl(url); });
}

} // namespace zenfo
