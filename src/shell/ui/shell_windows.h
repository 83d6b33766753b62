// The shell's own windows in the framework's registry: the start-up calls this with the other
// subsystems' registrations, before the main window is shown.
#pragma once

namespace zenfo {

void registerShellWindows();

} // namespace zenfo
