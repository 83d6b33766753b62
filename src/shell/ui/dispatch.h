// The dispatch of the menu bar's commands (and of the toolbar buttons that open the same
// windows): the window the command opens now, its all-windows-closed rule, and the opening
// through the window registry, where each subsystem says all of that for its own windows.
#pragma once

#include "shell/ui/command_table.h"
#include "common/ui/forms/window_commands.h"

#include <QString>

namespace zenfo {

// The program's windows that are open and visible, the main window included: a minimised child
// counts, a loaded but hidden window does not. 1 means that only the main window is open.
int openWindowCount();

// The all-windows-closed rule: true when only the main window is open; otherwise a beep, the
// message `text` (style 48, `title`; an empty title shows the program's title) and false.
bool RequireNoOtherWindows(const QString& text, const QString& title = QString());

// The menu bar's handler: clears the hint line, then runs the command of `key`; a key that is
// no command says "non identificato " and the key.
void DispatchMenuCommand(const QString& key);

// Runs the command `key`: the all-windows-closed rule of the window it opens now (or
// `guardText` and `guardTitle` in its place, as the toolbar's backup button has them), then its
// hand-over and the window. A command whose window nobody registered only beeps.
void runMenuCommand(const QString& key, const QString& guardText = QString(), const QString& guardTitle = QString());

// Whether the command of `key` has a window to open: a menu command with a registered window
// (any of them, for a command that chooses). What the menu and the toolbar show enabled.
bool isCommandAvailable(const QString& key);

// The message of a window that fails while it opens.
QString loadFailureText(const QString& detail);

} // namespace zenfo
