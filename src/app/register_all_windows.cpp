#include "app/register_all_windows.h"

#include "archives/ui/archive_windows.h"
#include "archives/ui/backup_windows.h"
#include "archives/ui/parameter_windows.h"
#include "assets/ui/asset_windows.h"
#include "bank/ui/bank_windows.h"
#include "common/ui/lookups/ricerca.h"
#include "cu/ui/cu_windows.h"
#include "duedates/ui/duedate_windows.h"
#include "journals/ui/journal_windows.h"
#include "masterdata/ui/masterdata_windows.h"
#include "office/ui/office_windows.h"
#include "reports/ui/report_windows.h"
#include "shell/ui/command_table.h"
#include "shell/ui/shell_windows.h"
#include "spesometro/ui/spesometro_windows.h"
#include "startup/ui/startup_windows.h"
#include "vat/ui/settlement_windows.h"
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
  registerSettlementWindows();
  registerCuWindows();
  registerSpesometroWindows();
  checkRegisteredCommands();
}

} // namespace zenfo
