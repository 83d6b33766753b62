// The commands of the two pop-up menus (their items are in common/forms/edit_popup.h): the
// edit commands on the focused control, and the notes commands on the notes editor that
// ActiveNotesEditor names. The main window installs RunPopupCommand as the pop-ups' handler.
#pragma once

#include <QString>

class QTextEdit;

namespace zenfo {

// Runs the command of `key`; a key of no command does nothing. Nothing here shows a message:
// a step that cannot be done is skipped.
void RunPopupCommand(const QString& key);

// The font dialog over an editor's selection: it starts from the selection's font where the
// selection has one font, and what the operator confirms is set on the whole selection. A
// cancelled dialog (or an editor gone meanwhile) changes nothing and gives false.
bool chooseEditorFont(QTextEdit& editor);

// The editor ActiveNotesEditor names: 1 and 2 the notebook's RichTextBox1 and RichTextBox2,
// 3 the notecards' RichTextBox1; nullptr for another value or a window that is not open.
QTextEdit* activeNotesEditorWidget();

} // namespace zenfo
