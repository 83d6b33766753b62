// How the main program ends a run: the start-up when it cannot go on, the company choice when it
// is closed without a choice, and the exit once the shutdown has run all call endProgram
// (startup/startup_hooks.h), which runs what is installed here.
#pragma once

#include "startup/startup_hooks.h"

namespace zenfo {

// Installs the program's way of ending as endProgram's handler: the data files still open are
// closed without a report (and "www" is not written: no company was confirmed in use), every
// open window goes, and the application's event loop ends. Before the event loop has started
// (the main window's load) the load sees programEndRequested() and returns, and the program ends
// without starting it.
void installProgramEnd();

// Main says when the application's event loop runs.
void setMainLoopRunning(bool running);

// Tests start each run afresh.
void resetProgramEndForTests();

} // namespace zenfo
