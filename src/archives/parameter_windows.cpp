#include "archives/parameter_windows.h"

#include "archives/Parges.h"
#include "archives/SCANN2.h"
#include "common/forms/window_commands.h"

namespace zenfo {

void RegisterParameterWindows() {
  // The window takes a while to load: the hourglass shows until it is on the screen.
  RegisterWindow<Parges>(QStringLiteral("v5"), OpenMode::Child, {.busyPointer = true});
  // No menu item opens the picker: the parameters window and others open it by its name.
  RegisterNamedWindow<SCANN2>(OpenMode::Modal);
}

} // namespace zenfo
