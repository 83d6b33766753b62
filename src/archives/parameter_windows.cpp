#include "archives/parameter_windows.h"

#include "archives/Parges.h"
#include "archives/SCANN2.h"
#include "common/forms/window_commands.h"

namespace zenfo {

void RegisterParameterWindows() {
  RegisterWindowCommand<Parges>(QStringLiteral("v5"), QStringLiteral("Parges"), OpenMode::Child);
  // No menu item opens the picker: the key is its name, which no menu command uses.
  RegisterWindowCommand<SCANN2>(QStringLiteral("SCANN2"), QStringLiteral("SCANN2"), OpenMode::Modal);
}

} // namespace zenfo
