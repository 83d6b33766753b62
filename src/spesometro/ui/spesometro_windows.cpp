#include "spesometro/ui/spesometro_windows.h"

#include "common/ui/forms/window_commands.h"
#include "spesometro/ui/ESPORTAFV.h"

namespace zenfo {

void registerSpesometroWindows() {
  registerWindow<ESPORTAFV>("b10", OpenMode::Child);
}

} // namespace zenfo
