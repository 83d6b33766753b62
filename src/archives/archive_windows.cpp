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
  RegisterWindowCommand<APRIAZ>(QStringLiteral("a2"), QStringLiteral("APRIAZ"), OpenMode::Modal);
  RegisterWindowCommand<REGDATI>(QStringLiteral("a3"), QStringLiteral("REGDATI"), OpenMode::Child);
  RegisterWindowCommand<APANNO>(QStringLiteral("sv1"), QStringLiteral("APANNO"), OpenMode::Modal);
  RegisterWindowCommand<COPIAPC>(QStringLiteral("v13"), QStringLiteral("COPIAPC"), OpenMode::Modal);
  RegisterWindowCommand<cancella>(QStringLiteral("v14"), QStringLiteral("cancella"), OpenMode::Modal);
  RegisterWindowCommand<DUPLICA>(QStringLiteral("v15"), QStringLiteral("DUPLICA"), OpenMode::Modal);
}

} // namespace zenfo
