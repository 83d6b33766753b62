#include "common/forms/window_commands.h"

#include <map>

namespace zenfo {

namespace {
std::map<QString, WindowCommand>& commands() {
  static std::map<QString, WindowCommand> registry;
  return registry;
}
} // namespace

void RegisterWindowCommand(const QString& key, const QString& windowName, FormFactory factory, OpenMode mode) {
  commands()[key] = WindowCommand{key, windowName, std::move(factory), mode};
}

void UnregisterWindowCommand(const QString& key) { commands().erase(key); }

const WindowCommand* FindWindowCommand(const QString& key) {
  const auto it = commands().find(key);
  return it == commands().end() ? nullptr : &it->second;
}

std::vector<WindowCommand> RegisteredWindowCommands() {
  std::vector<WindowCommand> all;
  for (const auto& [key, command] : commands()) all.push_back(command);
  return all;
}

bool RunWindowCommand(const QString& key) {
  const WindowCommand* command = FindWindowCommand(key);
  if (!command) return false;
  // A copy: the window may register commands while it opens.
  const WindowCommand entry = *command;
  OpenWindow(entry.windowName, entry.factory, entry.mode);
  return true;
}

bool OpenRegisteredWindow(const QString& windowName, OpenMode mode) {
  for (const auto& [key, command] : commands()) {
    if (command.windowName != windowName) continue;
    const FormFactory factory = command.factory;
    OpenWindow(windowName, factory, mode);
    return true;
  }
  return false;
}

} // namespace zenfo
