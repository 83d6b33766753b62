/*
 * Derives the set of valid command keys from the menu definition, so the menus stay the one list
 * of them, and checks the window registry against that set.
 */
#include "shell/ui/command_table.h"

#include "common/forms/framework_faults.h"
#include "common/ui/forms/window_commands.h"
#include "shell/ui/menu_bar.h"

namespace zenfo {

namespace {

QStringList commandKeys() {
  QStringList keys;
  for (const MenuDefinition& menu : menuBarDefinition())
    for (const MenuItem& item : menu.items)
      if (item.kind == MenuItem::Command) keys << item.key;
  return keys;
}

} // namespace

const QStringList& menuCommandKeys() {
  static const QStringList keys = commandKeys();
  return keys;
}

bool isMenuCommand(const QString& key) { return menuCommandKeys().contains(key); }

void checkRegisteredCommands() {
  QStringList unknown;
  for (const WindowRegistration& registration : registeredWindows())
    if (!registration.command.isEmpty() && !isMenuCommand(registration.command) &&
        !unknown.contains(registration.command)) {
      frameworkFault(QStringLiteral("window registry: %1 is registered under the command key \"%2\", which no menu has")
                         .arg(registration.window, registration.command));
      unknown << registration.command;
    }
  // Dropped only after the loop, so the registry does not change while it is being walked;
  // `unknown` holds a key once however many windows share it, so each key is reported and
  // unregistered once.
  for (const QString& key : unknown) unregisterWindowCommand(key);
}

} // namespace zenfo
