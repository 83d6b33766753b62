// The registry the shell dispatches menu and toolbar commands through: each subsystem registers
// its windows under their command keys, and the shell opens them by key without including
// them.
//
//   void RegisterChartWindows() {
//     RegisterWindowCommand<RPC>("d1", "RPC", OpenMode::Child);
//     RegisterWindowCommand<anpc>("d4", "anpc", OpenMode::Modal);
//   }
//
// Commands that set a hand-over value or choose between two windows first do that in the shell
// and then call OpenWindow themselves. A window that another subsystem's window opens (the
// image capture after a registration) is reached by its name through OpenRegisteredWindow, so
// the caller needs neither its header nor the subsystem that registers it.
#pragma once

#include "common/forms/windows.h"

#include <QString>
#include <vector>

namespace zenfo {

struct WindowCommand {
  QString key;
  QString windowName;
  FormFactory factory;
  OpenMode mode = OpenMode::Child;
};

// A key registered again replaces its earlier entry.
void RegisterWindowCommand(const QString& key, const QString& windowName, FormFactory factory, OpenMode mode);

template <class W>
void RegisterWindowCommand(const QString& key, const QString& windowName, OpenMode mode) {
  RegisterWindowCommand(key, windowName, [] { return new W; }, mode);
}

const WindowCommand* FindWindowCommand(const QString& key);  // nullptr for an unknown key

// Every registered command, by key: what checks over all windows walk.
std::vector<WindowCommand> RegisteredWindowCommands();

// Forgets the window of `key` (tests that need a command without its window).
void UnregisterWindowCommand(const QString& key);

// Opens the window of `key` as registered; false when the key is not registered.
bool RunWindowCommand(const QString& key);

// Opens the window registered under the window name `windowName` (by whichever key) in `mode`;
// false, opening nothing, when no subsystem registered it.
bool OpenRegisteredWindow(const QString& windowName, OpenMode mode);

} // namespace zenfo
