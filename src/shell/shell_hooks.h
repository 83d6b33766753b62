// What the shell asks of the start-up wiring. The shell is built before the data files' open
// and close procedures, the company choice and the shutdown services are wired together, so
// it calls them through these hooks; the program's start sets them once, before the main
// window is shown:
//
//   ShellHooks hooks;
//   hooks.shutDown = [] { BackupReminder(); CloseDown(); };
//   hooks.liveParameters = []() -> const ParamRecord& { return ParamReadRecord; };
//   setShellHooks(std::move(hooks));
//
// An unset hook does nothing (endProgram and liveParameters have the defaults told below).
#pragma once

#include "common/records/param_record.h"

#include <functional>

namespace zenfo {

struct ShellHooks {
  // The exit, once the operator has confirmed it: the backup reminder (which may show the
  // backup window modally), then the close-down (data files closed, "www" written).
  std::function<void()> shutDown;

  // Ends the program at once, no window running its own closing logic. Unset: the event loop
  // of the application ends (QCoreApplication::exit(0)).
  std::function<void()> endProgram;

  // The live parameter record ("param", record "1", as last read). Unset: a record of
  // defaults (usual settlement window, notebook).
  std::function<const ParamRecord&()> liveParameters;
};

// Returns the hooks set before.
ShellHooks setShellHooks(ShellHooks hooks);
const ShellHooks& currentShellHooks();

const ParamRecord& liveParameters();

} // namespace zenfo
