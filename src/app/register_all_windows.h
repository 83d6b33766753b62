// Every subsystem's windows in the framework's registry, so the menus, the toolbar and the
// start-up reach them by key or by name.
#pragma once

namespace zenfo {

void registerAllWindows();

} // namespace zenfo
