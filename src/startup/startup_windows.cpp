/*
 * Registers the company choice under "a1" as a modal window, with closeYearFiles as its hand-over.
 */
#include "startup/startup_windows.h"

#include "common/forms/window_commands.h"
#include "startup/SCELTA.h"
#include "startup/company_choice.h"

namespace zenfo {

void registerStartupWindows() {
  registerWindow<SCELTA>(QStringLiteral("a1"), OpenMode::Modal, {.guard = Guard::Short, .handOver = closeYearFiles});
}

} // namespace zenfo
