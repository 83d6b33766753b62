// The pop-up menus of the text fields: the edit pop-up (cut, copy, paste, select all) that a
// right click on any text field shows, and the notes pop-up of the notes editors.
//
// The menus run on the control that has the focus when an item is chosen (a right click first
// puts the focus in the field clicked). A chosen item's key goes to the pop-up command handler:
// the shell installs its own (which adds the notes commands "pop7e" to "pop7g"); until then
// runEditCommand serves the edit keys.
#pragma once

#include <QString>
#include <functional>

class QMenu;

namespace zenfo {

// "Taglia" "popa", "Copia" "popb", "Incolla" "popc", separator, "Seleziona tutto" "popd".
void ShowEditPopup();
// "Taglia" "pop7a", "Copia" "pop7b", "Incolla" "pop7c", "Seleziona tutto" "pop7d", separator,
// "Font" "pop7e", "Stampa" "pop7f", "Parametri" "pop7g".
void ShowNotesPopup();

// The pop-up shown at the moment, nullptr when none; a new pop-up closes the previous one.
QMenu* openPopupMenu();

using PopupCommandHandler = std::function<void(const QString& key)>;
// Returns the previous handler; an empty handler goes back to runEditCommand.
PopupCommandHandler setPopupCommandHandler(PopupCommandHandler handler);

// The four edit commands on the focused control, with the clipboard in plain text: cut and
// copy put the selection there (an empty selection empties the clipboard), paste replaces the
// selection with the clipboard's text (none when it holds no text), select all selects the whole
// text. Returns false for any other key. Steps that do not apply to the control are skipped.
bool runEditCommand(const QString& key);

} // namespace zenfo
