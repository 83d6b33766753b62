#include "app/program_hooks.h"

#include "app/program_end.h"
#include "archives/company_label.h"
#include "shell/MDIForm1.h"
#include "startup/startup_hooks.h"
#include "common/data_file_images.h"
#include "common/forms/window_commands.h"
#include "common/startup_services.h"
#include "shell/shell_hooks.h"

namespace zenfo {

void InstallProgramHooks() {
  ShellHooks hooks;
  hooks.shutDown = [] {
    BackupReminder();
    CloseDown();
  };
  hooks.endProgram = [] { EndProgram(); };
  hooks.liveParameters = []() -> const ParamRecord& { return ParamReadRecord; };
  SetShellHooks(std::move(hooks));

  SetBackupWindowOpener([] { OpenRegisteredWindow(QStringLiteral("BACK1")); });

  InstallProgramEnd();
  SetCompanyLabelHook([](const QString& companyName) {
    if (MDIForm1* main = MainWindow()) main->setCompanyLabel(companyName);
  });
  SetWorkingContextLabelsHandler([](const QString& year, const QString& companyName) {
    if (MDIForm1* main = MainWindow()) {
      main->setWorkYearLabel(year);
      main->setCompanyLabel(companyName);
    }
  });
}

} // namespace zenfo
