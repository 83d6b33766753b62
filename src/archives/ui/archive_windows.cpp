/*
 * Ties each company-archive window to the command name that opens it, with its open mode and
 * guard.
 */
#include "archives/ui/archive_windows.h"

#include "archives/ui/APANNO.h"
#include "archives/ui/APRIAZ.h"
#include "archives/ui/COPIAPC.h"
#include "archives/ui/DUPLICA.h"
#include "archives/ui/REGDATI.h"
#include "archives/ui/cancella.h"
#include "common/ui/forms/window_commands.h"

namespace zenfo {

// REGDATI alone opens as a child window and names no guard. The others are modal: APRIAZ with the
// short guard, the remaining four with the long one.
void registerArchiveWindows() {
  registerWindow<APRIAZ>(QStringLiteral("a2"), OpenMode::Modal, {.guard = Guard::Short});
  registerWindow<REGDATI>(QStringLiteral("a3"), OpenMode::Child);
  registerWindow<APANNO>(QStringLiteral("sv1"), OpenMode::Modal, {.guard = Guard::Long});
  registerWindow<COPIAPC>(QStringLiteral("v13"), OpenMode::Modal, {.guard = Guard::Long});
  registerWindow<cancella>(QStringLiteral("v14"), OpenMode::Modal, {.guard = Guard::Long});
  registerWindow<DUPLICA>(QStringLiteral("v15"), OpenMode::Modal, {.guard = Guard::Long});
}

} // namespace zenfo
