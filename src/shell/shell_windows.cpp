/*
 * Registers ABOUT and PASSW as modal windows, the second behind the long all-windows-closed guard.
 */
#include "shell/shell_windows.h"

#include "common/forms/window_commands.h"
#include "shell/ABOUT.h"
#include "shell/PASSW.h"

namespace zenfo {

void registerShellWindows() {
  registerWindow<ABOUT>(QStringLiteral("z1"), OpenMode::Modal);
  registerWindow<PASSW>(QStringLiteral("v2"), OpenMode::Modal, {.guard = Guard::Long});
}

} // namespace zenfo
