#include "shell/shell_windows.h"

#include "common/forms/window_commands.h"
#include "shell/ABOUT.h"
#include "shell/PASSW.h"

namespace zenfo {

void RegisterShellWindows() {
  RegisterWindowCommand<ABOUT>(QStringLiteral("z1"), QStringLiteral("ABOUT"), OpenMode::Modal);
  RegisterWindowCommand<PASSW>(QStringLiteral("v2"), QStringLiteral("PASSW"), OpenMode::Modal);
}

} // namespace zenfo
