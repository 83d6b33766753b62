// The program's wiring of the services that lower parts of the program call without knowing who
// answers: the shell's hooks (shell_hooks.h) and the backup reminder's backup window.
#pragma once

namespace zenfo {

// shutDown: BackupReminder then CloseDown; endProgram: endProgram; liveParameters:
// ParamReadRecord. The backup reminder opens "BACK1" modally through the registry.
void installProgramHooks();

} // namespace zenfo
