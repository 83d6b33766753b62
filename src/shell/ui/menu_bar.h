// The main window's menu bar: eleven menus on the bar and three sub-menus, every command item
// carrying the key that DispatchMenuCommand acts on. The bar is built once and never changes,
// but for the enabled state of the commands whose window is not in the program yet.
#pragma once

#include <QString>
#include <vector>

class QMenuBar;

namespace zenfo {

struct MenuItem {
  enum Kind { Command, Separator, SubMenu };
  Kind kind;
  QString caption;
  QString key;  // the command key, or the key of the sub-menu that the item opens
};

struct MenuDefinition {
  QString key;      // "ma" ... "mz"; the sub-menus "mcs1", "mcs2", "mvs1"
  QString caption;  // empty for a sub-menu, which is not on the bar
  std::vector<MenuItem> items;
  bool isSubMenu() const { return caption.isEmpty(); }
};

// The menus in the order they are built, each with its items in screen order.
const std::vector<MenuDefinition>& menuBarDefinition();

// Fills `bar`: one QMenu per menu (objectName its key), one QAction per command (objectName
// and data its key) that hands its key to DispatchMenuCommand.
void BuildMenuBar(QMenuBar* bar);

// Enables each command of the bar whose window can open (isCommandAvailable).
void refreshMenuBar(QMenuBar* bar);

} // namespace zenfo
