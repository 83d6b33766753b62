#include "shell/shell_windows.h"

#include "common/forms/window_commands.h"
#include "shell/ABOUT.h"

namespace zenfo {

void RegisterShellWindows() { RegisterWindowCommand<ABOUT>(QStringLiteral("z1"), QStringLiteral("ABOUT"), OpenMode::Modal); }

} // namespace zenfo
