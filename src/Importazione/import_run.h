// Ending the import tool's run from one of its windows: the operator leaves while rows are still
// to come. Every account already registered is in its file (each registration flushes), so the
// run ends at once, its files closed.
#pragma once

#include <functional>

namespace zenfo {

void endImportRun();

// Tests put a recorder in place of the end of the process. Returns the previous one.
using ImportEndHandler = std::function<void()>;
ImportEndHandler setImportEndHandler(ImportEndHandler handler);

} // namespace zenfo
