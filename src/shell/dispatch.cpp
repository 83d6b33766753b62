#include "shell/dispatch.h"

#include "common/forms/hint_line.h"
#include "common/forms/window_commands.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/message.h"
#include "shell/notes_kind.h"
#include "shell/shell_hooks.h"

#include <QApplication>
#include <QHash>
#include <exception>
#include <functional>
#include <optional>

namespace zenfo {

namespace {

// The commands that choose between two windows, and the window they may choose instead of
// the one of their row (registered under its own name).
const QHash<QString, QString>& otherWindows() {
  static const QHash<QString, QString> map = {
      {QStringLiteral("e6"), QStringLiteral("LIQIVAXX")},
      {QStringLiteral("v6"), QStringLiteral("NOTES2")},
  };
  return map;
}

// What a command sets or closes once its guard has passed and its window is there to open.
const QHash<QString, std::function<void()>>& stepsBeforeOpening() {
  static const QHash<QString, std::function<void()>> steps = {
      {QStringLiteral("a1"),
       [] {
         if (CurrentShellHooks().closeYearFiles) CurrentShellHooks().closeYearFiles();
       }},
      {QStringLiteral("e12"), [] { SpesometroYear = 2015; }},
      {QStringLiteral("e12x"), [] { SpesometroYear = 2016; }},
      {QStringLiteral("g5x"), [] { PartySearchKind = 1; }},
      {QStringLiteral("h5x"), [] { PartySearchKind = 2; }},
      {QStringLiteral("g1"), [] { SelectedPartyName.clear(); }},
      {QStringLiteral("g3"), [] { SelectedPartyName.clear(); }},
  };
  return steps;
}

// The parameters window takes a while to load: the hourglass shows until it is on the screen.
bool showsHourglass(const QString& key) { return key == QLatin1String("v5"); }

struct Target {
  QString registryKey;
  QString window;
  OpenMode mode;
};

std::optional<Target> namedWindow(const QString& window) {
  for (const NamedWindow& named : WindowsOpenedByName())
    if (named.window == window) return Target{window, window, named.mode};
  return std::nullopt;
}

// The window the command opens now; none for a notes kind that names no window.
std::optional<Target> targetOf(const MenuCommand& command) {
  const Target own{command.key, command.window, command.mode};
  if (command.key == QLatin1String("e6"))
    return LiveParameters().AlternativeSettlementWindow == 1.0 ? namedWindow(otherWindows().value(command.key)) : own;
  if (command.key == QLatin1String("v6")) {
    switch (NotesWindowFor(LiveParameters().NotesEditorKind)) {
      case NotesWindow::Notebook: return own;
      case NotesWindow::Notecards: return namedWindow(otherWindows().value(command.key));
      case NotesWindow::None: return std::nullopt;
    }
  }
  return own;
}

void openTarget(const Target& target, const WindowCommand& registered, bool hourglass) {
  if (registered.windowName != target.window || registered.mode != target.mode)
    qWarning("command %s is registered as %s, opened as %s", qPrintable(target.registryKey),
             qPrintable(registered.windowName), qPrintable(target.window));
  const bool wasOpen = FindOpenWindow(target.window) != nullptr;
  Hourglass pointer(hourglass);
  try {
    OpenWindow(target.window, registered.factory, target.mode);
  } catch (const std::exception& failure) {
    pointer.restore();
    // A window that failed half-way must not be brought back by the next command.
    if (!wasOpen)
      if (Form* broken = FindOpenWindow(target.window)) broken->unload();
    ShowMessage(LoadFailureText(QString::fromLocal8Bit(failure.what())), 16, QString());
  }
}

} // namespace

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

bool IsCommandAvailable(const QString& key) {
  if (!FindMenuCommand(key)) return false;
  if (FindWindowCommand(key)) return true;
  const QString other = otherWindows().value(key);
  return !other.isEmpty() && FindWindowCommand(other);
}

void RunMenuCommand(const MenuCommand& command, const QString& guardText, const QString& guardTitle) {
  if (!guardText.isEmpty() && !RequireNoOtherWindows(guardText, guardTitle)) return;
  const std::optional<Target> target = targetOf(command);
  if (!target) return;
  const WindowCommand* registered = FindWindowCommand(target->registryKey);
  if (!registered) {
    // Shown disabled; reached only when the window's registration is missing.
    Beep();
    return;
  }
  const WindowCommand entry = *registered;  // the steps below may register windows
  if (const auto step = stepsBeforeOpening().find(command.key); step != stepsBeforeOpening().end()) step.value()();
  openTarget(*target, entry, showsHourglass(command.key));
}

void DispatchMenuCommand(const QString& key) {
  ClearStatusHint();
  const MenuCommand* command = FindMenuCommand(key);
  if (!command) {
    ShowMessage(QStringLiteral("non identificato ") + key, 64, QString());
    return;
  }
  RunMenuCommand(*command, GuardText(command->guard), QString());
}

} // namespace zenfo
