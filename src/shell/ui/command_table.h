// The program's commands: the keys of the menu bar's command items (menu_bar.cpp lays them
// out, toolbar.cpp the buttons that run some of them). What each key opens is registered by the
// subsystem that owns the window (common/forms/window_commands.h); a command whose window nobody
// registered yet shows disabled.
#pragma once

#include <QStringList>

namespace zenfo {

// Every command key of the menus, in the order of the menus.
const QStringList& menuCommandKeys();
bool isMenuCommand(const QString& key);

// Once every subsystem has registered its windows: a registration under a key the menus do not
// have is a framework fault, and the registration is dropped.
void checkRegisteredCommands();

} // namespace zenfo
