// "Generazione file": the certification's telematic file written from the window's values into
// the edition's folder under the data directory.
#pragma once

#include "common/forms/outcome.h"
#include "cu/cu_file.h"

namespace zenfo {

// The file's full path for the input.
QString cuFilePath(CuEditionId edition, const CuFileInput& input, const QString& dataPath);

// Checks, asks before replacing a file of the same name, composes, checks the layout and writes
// the file whole. Done with the success message and the path in `key`; otherwise the refusal or
// failure to show, the previous file untouched (nothing to show when the operator answered "NO").
Outcome writeCuFileIn(CuEditionId edition, const CuFileInput& input, const QString& dataPath);

// The same under the company's data directory.
Outcome WriteCuFile(CuEditionId edition, const CuFileInput& input);

} // namespace zenfo
