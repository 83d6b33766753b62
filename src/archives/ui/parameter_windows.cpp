#include "archives/ui/parameter_windows.h"

#include "archives/ui/Parges.h"
#include "archives/ui/SCANN2.h"
#include "common/ui/forms/window_commands.h"

namespace zenfo {

void registerParameterWindows() {
  // The window takes a while to load: the hourglass shows until it is on the screen.
  registerWindow<Parges>(QStringLiteral("v5"), OpenMode::Child, {.busyPointer = true});
  // No menu item opens the picker: the parameters window and others open it by its name.
  registerNamedWindow<SCANN2>(OpenMode::Modal);
}

} // namespace zenfo
