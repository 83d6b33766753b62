/*
 * Ties the commands sc1 to sc11 to the asset window classes, so that each command has one window
 * type and one way of opening. It only registers them; no window is opened here.
 */
#include "assets/ui/asset_windows.h"

#include "assets/ui/ANNBENE.h"
#include "assets/ui/DIMISBENE.h"
#include "assets/ui/ELENBENE.h"
#include "assets/ui/PIANOBENE.h"
#include "assets/ui/REGBENE.h"
#include "assets/ui/RIEPBENE.h"
#include "assets/ui/STABENE.h"
#include "assets/ui/VARBENE.h"
#include "assets/ui/VISBENE.h"
#include "assets/ui/year_booking_windows.h"
#include "common/ui/forms/window_commands.h"

namespace zenfo {

void registerAssetWindows() {
  registerWindow<REGBENE>("sc1", OpenMode::Child);
  registerWindow<VARBENE>("sc2", OpenMode::Child);
  registerWindow<VISBENE>("sc3", OpenMode::Child);
  // The only modal window of the group and the only one registered with a guard; the others open
  // as child windows.
  registerWindow<ANNBENE>("sc4", OpenMode::Modal, {.guard = Guard::Long});
  registerWindow<STABENE>("sc5", OpenMode::Child);
  registerWindow<AMMBENE>("sc6", OpenMode::Child);
  registerWindow<ANNAMM>("sc7", OpenMode::Child);
  registerWindow<RIEPBENE>("sc8", OpenMode::Child);
  registerWindow<ELENBENE>("sc9", OpenMode::Child);
  registerWindow<PIANOBENE>("sc10", OpenMode::Child);
  registerWindow<DIMISBENE>("sc11", OpenMode::Child);
}

} // namespace zenfo
