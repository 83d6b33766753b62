#include "cu/ui/cu_windows.h"

namespace zenfo {

void registerCuWindows() {}

} // namespace zenfo
