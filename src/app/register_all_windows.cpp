#include "app/register_all_windows.h"

#include "archives/archive_windows.h"
#include "archives/backup_windows.h"
#include "archives/parameter_windows.h"
#include "assets/ui/asset_windows.h"
#include "bank/ui/bank_windows.h"
#include "common/lookups/ricerca.h"
#include "duedates/ui/duedate_windows.h"
#include "journals/ui/journal_windows.h"
#include "masterdata/masterdata_windows.h"
#include "office/office_windows.h"
#include "reports/report_windows.h"
#include "shell/command_table.h"
#include "shell/shell_windows.h"
#include "startup/startup_windows.h"
#include "withholding/ui/withholding_windows.h"
#include "vat/ui/vat_windows.h"

namespace zenfo {

// A subsystem joins the program with one line here: its registration function (and its header
// above). A command whose window nobody registers stays disabled in the menus; a window
// registered twice, or under a key no menu has, is refused here, as the program starts.
void registerAllWindows() {
  registerShellWindows();
  registerLookupWindows();
  registerStartupWindows();
  registerMasterdataWindows();
  registerJournalWindows();
  registerArchiveWindows();
  registerBackupWindows();
  registerParameterWindows();
  registerDueDateWindows();
  registerAssetWindows();
  registerWithholdingWindows();
  registerReportWindows();
  registerBankWindows();
  registerOfficeWindows();
  registerVatWindows();
  checkRegisteredCommands();
}

} // namespace zenfo
