// The program's start: the message box, the wiring of the hooks and the windows, the splash,
// the main window and its load, then the event loop until the exit ends it.
#pragma once

class QApplication;

namespace zenfo {

// Runs the program from the folder of its executable; returns the process's exit code.
int Main(QApplication& application);

} // namespace zenfo
