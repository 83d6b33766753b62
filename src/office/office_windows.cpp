/*
 * Ties "v1" to the AGENDA window, which opens as a child.
 */
#include "office/office_windows.h"

#include "common/forms/window_commands.h"
#include "office/ui/AGENDA.h"

namespace zenfo {

void registerOfficeWindows() { registerWindow<AGENDA>("v1", OpenMode::Child, {.busyPointer = true}); }

} // namespace zenfo
