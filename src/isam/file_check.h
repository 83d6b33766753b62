// Checking a data file that comes from outside (a restore) before the program uses it.
#pragma once

#include <cstdint>

namespace isam {

// Whether the open file's database is whole: its size is the pages its header declares, its free
// pages are among them, and its records read from the first to the last.
bool fileSound(int32_t handle);

} // namespace isam
