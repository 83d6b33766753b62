/*
 * Tells the window registry how the journal windows are opened. Entry windows go in under a short
 * key such as "b1" and open as children, while the windows that revise a registration go in by
 * name and open as modals. The keys and names have to be registered before a window can be opened
 * through them.
 */
#include "journals/ui/journal_windows.h"

#include "common/ui/forms/window_commands.h"
#include "journals/ui/MCFA.h"
#include "journals/ui/MCCA.h"
#include "journals/ui/MCFA2.h"
#include "journals/ui/MCFAW.h"
#include "journals/ui/mcfv.h"
#include "journals/ui/mcfv2.h"
#include "journals/ui/self_assessed_window.h"
#include "journals/ui/mcco.h"
#include "journals/ui/mcco2.h"
#include "journals/ui/mcyy.h"
#include "journals/ui/mcyy2.h"
#include "journals/ui/ANN.h"
#include "journals/ui/VISREG.h"

namespace zenfo {

void registerJournalWindows() {
  registerWindow<mcfv>("b1", OpenMode::Child);
  registerWindow<mcfvw>("b2", OpenMode::Child);
  registerWindow<mccv>("b6", OpenMode::Child);
  registerWindow<MCFA>("b3", OpenMode::Child);
  registerWindow<MCFAW>("b4", OpenMode::Child);
  registerWindow<MCREVERSE>("b3x", OpenMode::Child);
  registerWindow<MCINTRA>("b3y", OpenMode::Child);
  registerWindow<MCCA>("b7", OpenMode::Child);
  registerWindow<mcco>("b5", OpenMode::Child);
  registerWindow<mcyy>("b8", OpenMode::Child);
  // Opened by the registration review, by name, once it has put the number in LookupText.
  registerNamedWindow<mcfv2>(OpenMode::Modal);
  registerNamedWindow<mccv2>(OpenMode::Modal);
  registerNamedWindow<mcfv2w>(OpenMode::Modal);
  registerNamedWindow<MCFA2>(OpenMode::Modal);
  registerNamedWindow<MCFAW2>(OpenMode::Modal);
  registerNamedWindow<MCCA2>(OpenMode::Modal);
  // Its load() reads LookupText, so the number has to be there before the window opens, not after.
  registerNamedWindow<mcco2>(OpenMode::Modal);
  registerNamedWindow<mcyy2>(OpenMode::Modal);
  registerWindow<VISREG>("b8a", OpenMode::Child);
  // The one keyed window here that opens modally, and the one registered with a guard option.
  registerWindow<ANN>("b9", OpenMode::Modal, {.guard = Guard::Long});
}

} // namespace zenfo
