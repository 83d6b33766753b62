/*
 * Gives the lower layers the callbacks through which they reach the main window, the parameter
 * record and the program's end. Main runs this before it makes the main window, so the callbacks
 * look the window up at each call and do nothing while there is none.
 */
#include "app/program_hooks.h"

#include "app/program_end.h"
#include "archives/company_label.h"
#include "shell/ui/MDIForm1.h"
#include "shell/ui/window_parameters.h"
#include "startup/startup_hooks.h"
#include "common/data_file_images.h"
#include "common/ui/forms/window_commands.h"
#include "common/startup_services.h"
#include "shell/shell_hooks.h"

namespace zenfo {

void installProgramHooks() {
  ShellHooks hooks;
  hooks.shutDown = [] {
    BackupReminder();
    CloseDown();
  };
  hooks.endProgram = [] { endProgram(); };
  hooks.liveParameters = []() -> const ParamRecord& { return ParamReadRecord; };
  setShellHooks(std::move(hooks));

  setBackupWindowOpener([] { openProgramWindow(QStringLiteral("BACK1")); });
  setMainWindowMaximiser([] {
    if (MDIForm1* main = mainWindow()) {
      maximiseMainWindow(*main);
      // Lets the maximised window be laid out and painted before the caller goes on; keys and
      // clicks wait, so no command starts in between.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
  });

  installProgramEnd();
  setCompanyLabelHook([](const QString& companyName) {
    if (MDIForm1* main = mainWindow()) main->setCompanyLabel(companyName);
  });
  setWorkingContextLabelsHandler([](const QString& year, const QString& companyName) {
    if (MDIForm1* main = mainWindow()) {
      main->setWorkYearLabel(year);
      main->setCompanyLabel(companyName);
    }
  });
}

} // namespace zenfo
