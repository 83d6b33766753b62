#include "startup/startup_windows.h"

#include "common/forms/window_commands.h"
#include "startup/SCELTA.h"
#include "startup/company_choice.h"

namespace zenfo {

void RegisterStartupWindows() {
  RegisterWindow<SCELTA>(QStringLiteral("a1"), OpenMode::Modal, {.guard = Guard::Short, .handOver = CloseYearFiles});
}

} // namespace zenfo
