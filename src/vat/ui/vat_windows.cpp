#include "vat/ui/vat_windows.h"

#include "common/forms/window_commands.h"
#include "vat/ui/NUMERAZ.h"
#include "vat/ui/STRIC.h"
#include "vat/ui/STRIV.h"

namespace zenfo {

void registerVatWindows() {
  registerWindow<STRIV>("e3", OpenMode::Child);
  registerWindow<STRIC>("e5", OpenMode::Child);
  registerWindow<NUMERAZ>("v4", OpenMode::Child);
}

} // namespace zenfo
