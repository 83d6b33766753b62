// The program's wiring of the services that lower parts of the program call without knowing who
// answers: the shell's hooks (shell_hooks.h) and the backup reminder's backup window.
#pragma once

namespace zenfo {

// closeYearFiles: "pc", "pr" and "ct" closed (positions 106, 107, 108); shutDown: BackupReminder
// then CloseDown; endProgram: EndProgram; liveParameters: ParamReadRecord. The backup reminder
// opens "BACK1" modally through the registry.
void InstallProgramHooks();

} // namespace zenfo
