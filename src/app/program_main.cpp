/*
 * Brings the program up in an order that matters: the hooks and the window registry come before
 * the load, because the load already opens windows by key and may end the program through the
 * installed handler.
 */
#include "app/program_main.h"

#include "app/Splash.h"
#include "common/ui/italian_language.h"
#include "app/load_main_window.h"
#include "app/program_end.h"
#include "app/program_hooks.h"
#include "app/register_all_windows.h"
#include "common/message.h"
#include "common/ui/MESSAGG.h"
#include "common/ui/gui_services.h"
#include "common/ui/progress_dialog.h"
#include "isam/isam.h"
#include "shell/ui/MDIForm1.h"

#include <QApplication>
#include <memory>

namespace zenfo {

int Main(QApplication& application) {
  installItalianLanguage();
  installMessageWindow();
  installGuiServices();
  installProgressDialog();
  installProgramHooks();
  registerAllWindows();

  Splash::showOnScreen();
  auto main = std::make_unique<MDIForm1>();
  StartupOptions options;
  options.programFolder = QApplication::applicationDirPath();
  if (loadMainWindow(*main, options) == LoadOutcome::Ended) return 0;
  // A process whose journals go unsealed reads a damaged journal as an earlier version's.
  if (const std::string unsealed = isam::journalsUnsealedReason(); !unsealed.empty())
    ShowMessage(QString::fromStdString(unsealed), 48, QStringLiteral("ATTENZIONE"));

  // From here endProgram's handler leaves exec through QCoreApplication::exit. Until now it only
  // closed the files and hid the windows, and an ended load returned above with 0.
  setMainLoopRunning(true);
  const int code = application.exec();
  setMainLoopRunning(false);
  return code;
}

} // namespace zenfo
