// The parameters window in the window registry, and the folder picker under its own name, for
// the windows of other subsystems that open it (openRegisteredWindow).
#pragma once

namespace zenfo {

void registerParameterWindows();

} // namespace zenfo
