// The program's commands: for each command key of the menu bar, the window it opens, how, and
// whether it waits for every other window to be closed. A later part of the program makes a
// command work by registering its window in the framework's registry under the command key:
//
//   RegisterWindowCommand<mcfv>("b1", "mcfv", OpenMode::Child);
//
// (the same name and way of opening as its row here; a key registered with another name or
// way is opened as this table says). Until then the command shows disabled.
//
// A command that chooses between two windows opens the usual one under its own key and the
// other one under that window's name, as do the windows the notes pop-up opens:
//
//   RegisterWindowCommand<LIQIVAXX>("LIQIVAXX", "LIQIVAXX", OpenMode::Child);
//   RegisterWindowCommand<NOTES2>("NOTES2", "NOTES2", OpenMode::Child);
//   RegisterWindowCommand<PARNOTE1>("PARNOTE1", "PARNOTE1", OpenMode::Modal);
//   RegisterWindowCommand<PARNOTE2>("PARNOTE2", "PARNOTE2", OpenMode::Modal);
#pragma once

#include "common/forms/windows.h"

#include <QString>
#include <vector>

namespace zenfo {

// The all-windows-closed rule's texts.
enum class Guard { None, Short, Long };
inline const QString ShortGuardText = QStringLiteral("Tutte le finestre devono essere chiuse");
inline const QString LongGuardText =
    QStringLiteral("Tutte le finestre devono essere chiuse prima di effettuare l'operazione richiesta");
QString GuardText(Guard guard);  // empty for Guard::None

struct MenuCommand {
  QString key;
  QString window;  // for "e6" and "v6" the usual one of their two
  OpenMode mode;
  Guard guard;
};

// Every command of the menu bar.
const std::vector<MenuCommand>& MenuCommands();
const MenuCommand* FindMenuCommand(const QString& key);  // nullptr for a key that is no command

// The windows registered under their own name: the other window of "e6" and "v6", and the
// notes parameters of the notes pop-up.
struct NamedWindow {
  QString window;
  OpenMode mode;
};
const std::vector<NamedWindow>& WindowsOpenedByName();

} // namespace zenfo
