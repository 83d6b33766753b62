/*
 * Registers ETIC as a child window under the command key "v3a".
 */
#include "reports/ui/reports_windows.h"

#include "common/forms/window_commands.h"
#include "reports/ui/ETIC.h"

namespace zenfo {

void registerReportsWindows() { registerWindow<ETIC>("v3a", OpenMode::Child); }

} // namespace zenfo
