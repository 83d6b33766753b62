/*
 * Registers the settlement windows under their command codes, each with its way of opening.
 */
#include "vat/ui/settlement_windows.h"

#include "common/data_file_images.h"
#include "common/ui/forms/window_commands.h"
#include "vat/ui/LIQIVA.h"
#include "vat/ui/LIQIVA1.h"
#include "vat/ui/LIQIVAXX.h"
#include "vat/ui/REGCRED.h"
#include "vat/ui/VIVA.h"
#include "vat/ui/varsi.h"

namespace zenfo {

void registerSettlementWindows() {
  registerWindow<LIQIVA>("e6", OpenMode::Child);
  // Shares "e6" with LIQIVA. The condition reads the setting whenever it is called, not once at
  // registration, and holds only for the value 1.
  registerWindow<LIQIVAXX>("e6", OpenMode::Child, {.when = [] { return ParamReadRecord.AlternativeSettlementWindow == 1.0; }});
  registerWindow<LIQIVA1>("e7", OpenMode::Modal);
  registerWindow<VIVA>("e8", OpenMode::Child);
  registerWindow<REGCRED>("e10", OpenMode::Child);
  registerWindow<varsi>("e14", OpenMode::Modal, {.guard = Guard::Long});
}

} // namespace zenfo
