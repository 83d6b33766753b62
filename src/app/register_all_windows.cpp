#include "app/register_all_windows.h"

#include "archives/archive_windows.h"
#include "archives/backup_windows.h"
#include "archives/parameter_windows.h"
#include "common/lookups/ricerca.h"
#include "duedates/ui/duedate_windows.h"
#include "masterdata/masterdata_windows.h"
#include "reports/report_windows.h"
#include "shell/command_table.h"
#include "shell/shell_windows.h"
#include "startup/startup_windows.h"

namespace zenfo {

// A subsystem joins the program with one line here: its registration function (and its header
// above). A command whose window nobody registers stays disabled in the menus; a window
// registered twice, or under a key no menu has, is refused here, as the program starts.
void registerAllWindows() {
  registerShellWindows();
  registerLookupWindows();
  registerStartupWindows();
  registerMasterdataWindows();
  registerArchiveWindows();
  registerBackupWindows();
  registerParameterWindows();
  registerDueDateWindows();
  registerReportWindows();
  checkRegisteredCommands();
}

} // namespace zenfo
