#include "shell/ui/exit_program.h"

#include "common/message.h"
#include "shell/ui/MDIForm1.h"
#include "shell/ui/dispatch.h"
#include "shell/shell_hooks.h"
#include "shell/ui/window_parameters.h"

#include <QCoreApplication>

namespace zenfo {

bool ExitProgram() {
  if (openWindowCount() > 1) {
    beep();
    if (ShowMessage(ExitQuestionText, 292, QStringLiteral("Zenfo")) != AnswerYes) return false;
  }
  // Past the question the program always ends: the backup reminder cannot stop it.
  if (MDIForm1* main = mainWindow()) saveMainWindowPlacement(*main);
  const ShellHooks& hooks = currentShellHooks();
  if (hooks.shutDown) hooks.shutDown();
  if (hooks.endProgram) {
    hooks.endProgram();
  } else {
    QCoreApplication::exit(0);
  }
  return true;
}

} // namespace zenfo
