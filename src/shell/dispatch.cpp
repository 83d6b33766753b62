/*
 * Runs a menu command from its key to an open window. The key is checked against the menu and the
 * registry, a registration is chosen, its all-windows-closed guard is applied, and only then is
 * the window opened, with a failure turned into a message.
 */
#include "shell/dispatch.h"

#include "common/forms/hint_line.h"
#include "common/forms/window_commands.h"
#include "common/message.h"

#include <exception>

namespace zenfo {

namespace {

void openRegistration(const WindowRegistration& registration) {
  // Noted before opening: a window that was already there is not unloaded when the new opening
  // fails.
  const bool wasOpen = FindOpenWindow(registration.window) != nullptr;
  try {
    OpenRegistration(registration);
  } catch (const std::exception& failure) {
    // A window that failed half-way must not be brought back by the next command.
    if (!wasOpen)
      if (Form* broken = FindOpenWindow(registration.window)) broken->unload();
    ShowMessage(LoadFailureText(QString::fromLocal8Bit(failure.what())), 16, QString());
  }
}

} // namespace

// The 1 added is the main window, so no other visible window gives 1.
int OpenWindowCount() { return VisibleWindowCount() + 1; }

bool RequireNoOtherWindows(const QString& text, const QString& title) {
  if (OpenWindowCount() <= 1) return true;
  Beep();
  ShowMessage(text, 48, title);
  return false;
}

QString LoadFailureText(const QString& detail) {
  return QStringLiteral("Impossibile caricare il modulo. Chiudere le finestre aperte e ritentare. (") + detail +
         QLatin1Char(')');
}

bool IsCommandAvailable(const QString& key) { return IsMenuCommand(key) && IsCommandRegistered(key); }

void RunMenuCommand(const QString& key, const QString& guardText, const QString& guardTitle) {
  if (!IsCommandRegistered(key)) {
    // Shown disabled; reached only when the window's registration is missing.
    Beep();
    return;
  }
  const WindowRegistration* chosen = ChosenRegistration(key);
  // A registered key may still yield no window; the command then ends without a message.
  if (!chosen) return;
  const WindowRegistration registration = *chosen;  // the guard's message may register windows
  // The caller's text replaces the registration's own guard text; the caller's title is used only
  // along with that text.
  const QString guard = guardText.isEmpty() ? GuardText(registration.options.guard) : guardText;
  if (!guard.isEmpty() && !RequireNoOtherWindows(guard, guardText.isEmpty() ? QString() : guardTitle)) return;
  openRegistration(registration);
}

void DispatchMenuCommand(const QString& key) {
  ClearStatusHint();
  if (!IsMenuCommand(key)) {
    ShowMessage(QStringLiteral("non identificato ") + key, 64, QString());
    return;
  }
  RunMenuCommand(key);
}

} // namespace zenfo
