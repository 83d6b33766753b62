/*
 * Ties three command keys to their windows, each opened modally under the long guard, so the main
 * window can start them by key alone.
 */
#include "archives/backup_windows.h"

#include "archives/BACK1.h"
#include "archives/BACK2.h"
#include "archives/VALL2.h"
#include "common/forms/window_commands.h"

namespace zenfo {

void registerBackupWindows() {
  registerWindow<VALL2>(QStringLiteral("v12"), OpenMode::Modal, {.guard = Guard::Long});
  registerWindow<BACK1>(QStringLiteral("v16"), OpenMode::Modal, {.guard = Guard::Long});
  registerWindow<BACK2>(QStringLiteral("v17"), OpenMode::Modal, {.guard = Guard::Long});
}

} // namespace zenfo
