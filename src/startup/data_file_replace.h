// Putting a data file that was built whole under a temporary name in the place of another, so
// the target is never seen half written.
#pragma once

#include <string>

namespace zenfo {

// Moves the closed data file `source` over the closed data file `target` (logical names, as
// VmxOpen takes them). The three disk files go one by one: first the journal, empty in a closed
// file, so no journal of the old records can ever be played onto the new ones; then the
// records, the moment the target holds the new data; then the map. When the map alone could not
// be moved, it is rebuilt from the new records (VTMakeMap). False when the target still holds
// its old records, or holds the new ones without a usable map; what was not moved stays under
// the source's name.
[[nodiscard]] bool replaceDataFile(const std::string& source, const std::string& target);

} // namespace zenfo
