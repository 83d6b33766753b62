// The dispatch of the menu bar's commands (and of the toolbar buttons that open the same
// windows): the all-windows-closed rule, the steps some commands take before their window
// opens, and the opening itself through the framework's registry (command_table.h tells how a
// window gets there).
#pragma once

#include "shell/command_table.h"

#include <QString>

namespace zenfo {

// The program's windows that are open and visible, the main window included: a minimised child
// counts, a loaded but hidden window does not. 1 means that only the main window is open.
int OpenWindowCount();

// The all-windows-closed rule: true when only the main window is open; otherwise a beep, the
// message `text` (style 48, `title`; an empty title shows the program's title) and false.
bool RequireNoOtherWindows(const QString& text, const QString& title = QString());

// The menu bar's handler: clears the hint line, then runs the command of `key`; a key that is
// no command says "non identificato " and the key.
void DispatchMenuCommand(const QString& key);

// Runs `command` with `guardText` and `guardTitle` as its all-windows-closed rule (an empty
// text: none): the menu passes the command's own, the toolbar's backup button its own text.
void RunMenuCommand(const MenuCommand& command, const QString& guardText, const QString& guardTitle);

// Whether the command of `key` has a window to open: its window is registered (for "e6" and
// "v6", either of their windows). What the menu and the toolbar show enabled.
bool IsCommandAvailable(const QString& key);

// The message of a window that fails while it opens.
QString LoadFailureText(const QString& detail);

} // namespace zenfo
