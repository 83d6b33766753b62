/*
 * Ties each due-date window to the command key that opens it. TRAPA alone is modal and guarded, so
 * the other windows cannot be used while it is open; the rest are child windows.
 */
#include "duedates/ui/duedate_windows.h"

#include "common/ui/forms/window_commands.h"
#include "duedates/ui/REGSCA.h"
#include "duedates/ui/SOLL.h"
#include "duedates/ui/STSCAD.h"
#include "duedates/ui/TRAPA.h"
#include "duedates/ui/VARSCA.h"
#include "duedates/ui/VISSCA.h"

namespace zenfo {

void registerDueDateWindows() {
  registerWindow<REGSCA>("f1", OpenMode::Child);
  registerWindow<VARSCA>("f2", OpenMode::Child);
  registerWindow<VISSCA>("f3", OpenMode::Child);
  registerWindow<STSCAD>("f4", OpenMode::Child);
  registerWindow<SOLL>("g5", OpenMode::Child);
  registerWindow<TRAPA>("sv2", OpenMode::Modal, {.guard = Guard::Long});
}

} // namespace zenfo
