/*
 * Ties the keys "z1" and "v2" to their window classes, both modal, the second with a guard.
 */
#include "shell/ui/shell_windows.h"

#include "common/ui/forms/window_commands.h"
#include "shell/ui/ABOUT.h"
#include "shell/ui/PASSW.h"

namespace zenfo {

void registerShellWindows() {
  registerWindow<ABOUT>(QStringLiteral("z1"), OpenMode::Modal);
  registerWindow<PASSW>(QStringLiteral("v2"), OpenMode::Modal, {.guard = Guard::Long});
}

} // namespace zenfo
