/*
 * Binds the command keys "c1" to "c5" and "v3a" to the report and label window classes, each as a
 * child window, so that a command can open its window by key.
 */
#include "reports/ui/report_windows.h"

#include "common/ui/forms/window_commands.h"
#include "reports/ui/REGBP.h"
#include "reports/ui/ETIC.h"
#include "reports/ui/RIEP1.h"
#include "reports/ui/STASCHE.h"
#include "reports/ui/riep2.h"
#include "reports/ui/riep3.h"

namespace zenfo {

void registerReportWindows() {
  registerWindow<STASCHE>("c1", OpenMode::Child);
  registerWindow<RIEP1>("c2", OpenMode::Child);
  registerWindow<riep2>("c3", OpenMode::Child);
  registerWindow<REGBP>("c4", OpenMode::Child);
  registerWindow<riep3>("c5", OpenMode::Child);
  registerWindow<ETIC>("v3a", OpenMode::Child);
}

} // namespace zenfo
