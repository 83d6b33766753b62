// "Stampa" of the certification windows: the telematic file named by the window printed on the
// model pages, previewed in ANTEP or sent to the printer.
#pragma once

#include "common/report/print_outcome.h"
#include "cu/cu_print.h"

#include <QString>

namespace zenfo {

// Nothing happens for an empty path or a path with no file behind it. A refused or unreadable
// file shows its message and prints nothing. Answers where the pages went.
PrintOutcome PrintCuFromFile(CuEditionId edition, CuModel model, const QString& path, bool preview);

} // namespace zenfo
