/*
 * Ties archive window classes to their command keys, each with its opening mode and, for the modal
 * ones, a short or long guard.
 */
#include "archives/archive_windows.h"

#include "archives/APANNO.h"
#include "archives/APRIAZ.h"
#include "archives/COPIAPC.h"
#include "archives/DUPLICA.h"
#include "archives/REGDATI.h"
#include "archives/cancella.h"
#include "common/forms/window_commands.h"

namespace zenfo {

void registerArchiveWindows() {
  registerWindow<APRIAZ>(QStringLiteral("a2"), OpenMode::Modal, {.guard = Guard::Short});
  // The only entry opened as a child rather than modal, and the only one that names no guard.
  registerWindow<REGDATI>(QStringLiteral("a3"), OpenMode::Child);
  registerWindow<APANNO>(QStringLiteral("sv1"), OpenMode::Modal, {.guard = Guard::Long});
  registerWindow<COPIAPC>(QStringLiteral("v13"), OpenMode::Modal, {.guard = Guard::Long});
  registerWindow<cancella>(QStringLiteral("v14"), OpenMode::Modal, {.guard = Guard::Long});
  registerWindow<DUPLICA>(QStringLiteral("v15"), OpenMode::Modal, {.guard = Guard::Long});
}

} // namespace zenfo
