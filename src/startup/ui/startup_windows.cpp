/*
 * Registers the company choice as a modal window under the key "a1", with closeYearFiles as its
 * hand-over.
 */
#include "startup/ui/startup_windows.h"

#include "common/ui/forms/window_commands.h"
#include "startup/ui/SCELTA.h"
#include "startup/company_choice.h"

namespace zenfo {

void registerStartupWindows() {
  registerWindow<SCELTA>(QStringLiteral("a1"), OpenMode::Modal, {.guard = Guard::Short, .handOver = closeYearFiles});
}

} // namespace zenfo
