// The backup, restore and index-rebuild windows in the window registry.
#pragma once

namespace zenfo {

void registerBackupWindows();

} // namespace zenfo
