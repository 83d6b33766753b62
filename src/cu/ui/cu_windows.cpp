/*
 * Registers both edition windows as child windows under their command keys, and ELAPRIK as modal
 * without a key.
 */
#include "cu/ui/cu_windows.h"

#include "common/ui/forms/window_commands.h"
#include "cu/ui/CU2015.h"
#include "cu/ui/CU2016.h"
#include "cu/ui/ELAPRIK.h"

namespace zenfo {

void registerCuWindows() {
  registerWindow<CU2015>("kfj4", OpenMode::Child);
  registerWindow<CU2016>("kfj4a", OpenMode::Child);
  registerNamedWindow<ELAPRIK>(OpenMode::Modal);
}

} // namespace zenfo
