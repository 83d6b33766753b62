// Ending the program from wherever the run is: the start-up when it cannot go on, the company
// choice when it is closed without a choice, and the exit once the shutdown has run.
#pragma once

namespace zenfo {

// Ends the run at once: the data files still open are closed without a report (and "www" is
// not written: no company was confirmed in use), every open window goes, and the application's
// event loop ends. Before the event loop has started (the main window's load) the load sees
// ProgramEnded() and returns, and the program ends without starting it.
void EndProgram();
bool ProgramEnded();

// Main says when the application's event loop runs.
void SetMainLoopRunning(bool running);

// Tests start each run afresh.
void ResetProgramEndForTests();

} // namespace zenfo
