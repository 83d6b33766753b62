// "Generazione file": the Spesometro telematic file written from the window's values into the
// "Spesometro" folder under the data directory.
#pragma once

#include "common/forms/outcome.h"
#include "spesometro/spesometro_file.h"

namespace zenfo {

// Checks, composes, checks the layout and writes the file whole, replacing a file of the same
// name. Done with the success message and the path in `key`; otherwise the refusal or failure to
// show, the previous file untouched.
Outcome writeSpesometroFileIn(const SpesometroInput& input, const QString& dataPath);

// The same under the company's data directory.
Outcome WriteSpesometroFile(const SpesometroInput& input);

} // namespace zenfo
