#include "shell/ui/exit_program.h"

#include "common/message.h"
#include "common/ui/forms/form.h"
#include "common/ui/forms/windows.h"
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
  // Each window has its own close rule's say, as its close box would give it: a diary day too
  // long to store asks before it is lost, and "NO" keeps the program running.
  for (Form* form : openForms())
    if (!form->agreesToProgramEnd()) return false;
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
