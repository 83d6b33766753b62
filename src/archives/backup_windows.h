// The backup, restore and index-rebuild windows under the main window's command keys: "v12"
// index rebuild, "v16" backup, "v17" restore.
#pragma once

namespace zenfo {

void RegisterBackupWindows();

} // namespace zenfo
