/*
 * Registers seven VAT windows under short text keys, one call per window class. The open mode is
 * Child throughout, and a new window needs its include and its own call here.
 */
#include "vat/ui/vat_windows.h"

#include "common/ui/forms/window_commands.h"
#include "vat/ui/NUMERAZ.h"
#include "vat/ui/PROGRES.h"
#include "vat/ui/RIEPCORR.h"
#include "vat/ui/STRIA.h"
#include "vat/ui/STRIC.h"
#include "vat/ui/STRIV.h"
#include "vat/ui/VARPROT.h"

namespace zenfo {

void registerVatWindows() {
  registerWindow<STRIV>("e3", OpenMode::Child);
  registerWindow<STRIA>("e4", OpenMode::Child);
  registerWindow<STRIC>("e5", OpenMode::Child);
  registerWindow<RIEPCORR>("e9", OpenMode::Child);
  registerWindow<NUMERAZ>("v4", OpenMode::Child);
  registerWindow<PROGRES>("c3a", OpenMode::Child);
  registerWindow<VARPROT>("e13", OpenMode::Child);
}

} // namespace zenfo
