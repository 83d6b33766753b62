/*
 * Registers the index-rebuild, backup and restore windows under their command names, each modal
 * and with the long guard.
 */
#include "archives/ui/backup_windows.h"

#include "archives/ui/BACK1.h"
#include "archives/ui/BACK2.h"
#include "archives/ui/VALL2.h"
#include "common/ui/forms/window_commands.h"

namespace zenfo {

void registerBackupWindows() {
  registerWindow<VALL2>(QStringLiteral("v12"), OpenMode::Modal, {.guard = Guard::Long});
  registerWindow<BACK1>(QStringLiteral("v16"), OpenMode::Modal, {.guard = Guard::Long});
  registerWindow<BACK2>(QStringLiteral("v17"), OpenMode::Modal, {.guard = Guard::Long});
}

} // namespace zenfo
