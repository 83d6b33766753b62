#include "startup/startup_windows.h"

#include "common/forms/window_commands.h"
#include "startup/SCELTA.h"

namespace zenfo {

void RegisterStartupWindows() {
  RegisterWindowCommand<SCELTA>(QStringLiteral("a1"), QStringLiteral("SCELTA"), OpenMode::Modal);
}

} // namespace zenfo
