// "Stampa" of the Spesometro window: the telematic file named by the window printed on the model
// pages, previewed in ANTEP or sent to the printer.
#pragma once

#include "common/report/print_outcome.h"

#include <QString>

namespace zenfo {

// Nothing happens for an empty path or a path with no file behind it. A refused or unreadable
// file shows its message and prints nothing. Answers where the pages went.
PrintOutcome PrintSpesometroFile(const QString& path, bool preview);

} // namespace zenfo
