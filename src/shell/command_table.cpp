/*
 * Gathers the command keys of the menu bar and holds the window registry against them, so that a
 * key no menu has is reported and then withdrawn.
 */
#include "shell/command_table.h"

#include "common/forms/framework_faults.h"
#include "common/forms/window_commands.h"
#include "shell/menu_bar.h"

namespace zenfo {

namespace {

QStringList commandKeys() {
  QStringList keys;
  for (const MenuDefinition& menu : MenuBarDefinition())
    for (const MenuItem& item : menu.items)
      if (item.kind == MenuItem::Command) keys << item.key;
  return keys;
}

} // namespace

const QStringList& MenuCommandKeys() {
  // Gathered at the first call and kept for the rest of the run.
  static const QStringList keys = commandKeys();
  return keys;
}

bool IsMenuCommand(const QString& key) { return MenuCommandKeys().contains(key); }

void CheckRegisteredCommands() {
  QStringList unknown;
  for (const WindowRegistration& registration : RegisteredWindows())
    if (!registration.command.isEmpty() && !IsMenuCommand(registration.command) &&
        !unknown.contains(registration.command)) {
      FrameworkFault(QStringLiteral("window registry: %1 is registered under the command key \"%2\", which no menu has")
                         .arg(registration.window, registration.command));
      unknown << registration.command;
    }
  // Withdrawn only after the loop, which is still walking the registry. Each key is in the list
  // once, even when several windows share it.
  for (const QString& key : unknown) UnregisterWindowCommand(key);
}

} // namespace zenfo
