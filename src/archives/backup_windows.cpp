#include "archives/backup_windows.h"

#include "archives/BACK1.h"
#include "archives/BACK2.h"
#include "archives/VALL2.h"
#include "common/forms/window_commands.h"

namespace zenfo {

void RegisterBackupWindows() {
  RegisterWindowCommand<VALL2>(QStringLiteral("v12"), QStringLiteral("VALL2"), OpenMode::Modal);
  RegisterWindowCommand<BACK1>(QStringLiteral("v16"), QStringLiteral("BACK1"), OpenMode::Modal);
  RegisterWindowCommand<BACK2>(QStringLiteral("v17"), QStringLiteral("BACK2"), OpenMode::Modal);
}

} // namespace zenfo
