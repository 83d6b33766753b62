// A whole data file copied through the engine, record by record in one transaction, so that the
// copy is a consistent picture of the file even while other workstations write into it.
#pragma once

#include "isam/isam.h"

#include <cstdint>
#include <string>

namespace zenfo {

// Makes `to` with the key length and template of `from` and copies every record into it.
// Returns 0, isam::FileMissing when `from` does not exist (nothing is made), or the status of
// the call that failed, in which case `to` is deleted again.
isam::Status copyDataFile(const std::string& from, const std::string& to);

} // namespace zenfo
