#include "spesometro/ui/spesometro_windows.h"

namespace zenfo {

void registerSpesometroWindows() {}

} // namespace zenfo
