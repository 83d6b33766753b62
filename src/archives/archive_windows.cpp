#include "archives/archive_windows.h"

#include "archives/APANNO.h"
#include "archives/APRIAZ.h"
#include "archives/COPIAPC.h"
#include "archives/DUPLICA.h"
#include "archives/REGDATI.h"
#include "archives/cancella.h"
#include "common/forms/window_commands.h"

namespace zenfo {

void RegisterArchiveWindows() {
  RegisterWindow<APRIAZ>(QStringLiteral("a2"), OpenMode::Modal, {.guard = Guard::Short});
  RegisterWindow<REGDATI>(QStringLiteral("a3"), OpenMode::Child);
  RegisterWindow<APANNO>(QStringLiteral("sv1"), OpenMode::Modal, {.guard = Guard::Long});
  RegisterWindow<COPIAPC>(QStringLiteral("v13"), OpenMode::Modal, {.guard = Guard::Long});
  RegisterWindow<cancella>(QStringLiteral("v14"), OpenMode::Modal, {.guard = Guard::Long});
  RegisterWindow<DUPLICA>(QStringLiteral("v15"), OpenMode::Modal, {.guard = Guard::Long});
}

} // namespace zenfo
