/*
 * Registers each office window with its opening mode and, for most, a short code. Two windows
 * share a code and are told apart by a condition on the live parameters.
 */
#include "office/ui/office_windows.h"

#include "common/ui/forms/window_commands.h"
#include "office/ui/AGENDA.h"
#include "office/ui/NOTES.h"
#include "office/ui/POSTA1.h"
#include "office/ui/RUBRICA.h"
#include "office/ui/SCANN.h"
#include "office/ui/SCANN1.h"
#include "office/ui/NOTES2.h"
#include "office/ui/notes_parameters_form.h"
#include "shell/notes_kind.h"
#include "shell/shell_hooks.h"

namespace zenfo {

void registerOfficeWindows() {
  registerWindow<AGENDA>("v1", OpenMode::Child, {.busyPointer = true});
  // NOTES and NOTES2 both answer to "v6". Their conditions compare the same result with different
  // values, so at most one holds for a given editor kind. The parameters are read when a condition
  // is called, not at registration.
  registerWindow<NOTES>("v6", OpenMode::Child, {.when = [] {
                          return notesWindowFor(liveParameters().NotesEditorKind) == NotesWindow::Notebook;
                        }});
  registerWindow<NOTES2>("v6", OpenMode::Child, {.when = [] {
                           return notesWindowFor(liveParameters().NotesEditorKind) == NotesWindow::Notecards;
                         }});
  registerWindow<RUBRICA>("v9", OpenMode::Child);
  registerWindow<POSTA1>("v6x", OpenMode::Child);
  registerWindow<SCANN>("v12a", OpenMode::Modal);
  registerWindow<SCANN1>("v12b", OpenMode::Child);
  registerNamedWindow<PARNOTE1>(OpenMode::Modal);
  registerNamedWindow<PARNOTE2>(OpenMode::Modal);
}

} // namespace zenfo
