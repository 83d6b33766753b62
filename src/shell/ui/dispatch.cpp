/*
 * Takes a command key to an open window. DispatchMenuCommand clears the hint and turns away keys
 * no menu has, runMenuCommand picks the registration and applies the all-windows-closed rule, and
 * openReportingFailure opens the window and turns a thrown std::exception into a message. A step
 * that fails ends the command, so the later ones do not run.
 */
#include "shell/ui/dispatch.h"

#include "common/ui/forms/hint_line.h"
#include "common/ui/forms/window_commands.h"
#include "common/message.h"

#include <exception>

namespace zenfo {

namespace {

void openReportingFailure(const WindowRegistration& registration) {
  // Read before the opening: afterwards a window that was already open, which a failure leaves
  // alone, could not be told from one this call half made.
  const bool wasOpen = findOpenWindow(registration.window) != nullptr;
  try {
    zenfo::openRegistration(registration);
  } catch (const std::exception& failure) {
    // A window that failed half-way must not be brought back by the next command.
    if (!wasOpen)
      if (Form* broken = findOpenWindow(registration.window)) broken->unload();
    ShowMessage(loadFailureText(QString::fromLocal8Bit(failure.what())), 16, QString());
  }
}

} // namespace

int openWindowCount() { return visibleWindowCount() + 1; }

bool RequireNoOtherWindows(const QString& text, const QString& title) {
  if (openWindowCount() <= 1) return true;
  beep();
  ShowMessage(text, 48, title);
  return false;
}

QString loadFailureText(const QString& detail) {
  return QStringLiteral("Impossibile caricare il modulo. Chiudere le finestre aperte e ritentare. (") + detail +
         QLatin1Char(')');
}

bool isCommandAvailable(const QString& key) { return isMenuCommand(key) && isCommandRegistered(key); }

void runMenuCommand(const QString& key, const QString& guardText, const QString& guardTitle) {
  if (!isCommandRegistered(key)) {
    // Shown disabled; reached only when the window's registration is missing.
    beep();
    return;
  }
  const WindowRegistration* chosen = chosenRegistration(key);
  if (!chosen) return;
  const WindowRegistration registration = *chosen;  // the guard's message may register windows
  const QString guard = guardText.isEmpty() ? zenfo::guardText(registration.options.guard) : guardText;
  // The title counts only together with a caller's own text; a rule taken from the registration
  // passes an empty one.
  if (!guard.isEmpty() && !RequireNoOtherWindows(guard, guardText.isEmpty() ? QString() : guardTitle)) return;
  openReportingFailure(registration);
}

void DispatchMenuCommand(const QString& key) {
  ClearStatusHint();
  if (!isMenuCommand(key)) {
    ShowMessage(QStringLiteral("non identificato ") + key, 64, QString());
    return;
  }
  runMenuCommand(key);
}

} // namespace zenfo
