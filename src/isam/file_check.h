// Checking a data file that comes from outside (a restore) before the program uses it.
#pragma once

#include <cstdint>

namespace isam {

// Whether the open file (a handle outside any unit and transaction) is whole: its size is the
// pages its header declares and its free pages are among them; its schema is exactly the
// engine's for its template; SQLite's integrity check passes over every table and index; and
// every record decodes to the template. It reads the whole file.
bool fileSound(int32_t handle);

} // namespace isam
