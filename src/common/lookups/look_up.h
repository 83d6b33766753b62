// One record looked up by its key or name, for a window, a check or a registration that needs
// that record: as a name cache does for a list, the look-up tells a record the file lacks from a
// read that failed. "Not found" is the caller's own answer (a refusal, a blank field, a new
// key); a failed read is no answer at all: it is reported here, with the file and the status,
// and the caller stops what it was doing, writing and deciding nothing on it.
#pragma once

#include "common/archive_errors.h"
#include "common/records/table.h"

#include <cstdint>

namespace zenfo {

enum class Lookup { Found, NotFound, Failed };

// What the find `read` on the file `archive` gave: Found when it read the record, NotFound when
// the file does not hold it (status 1), Failed for any other status, reported as a read at
// `position`.
template <typename R>
Lookup lookUp(const Read<R>& read, int16_t archive, int16_t position) {
  if (read.ok()) return Lookup::Found;
  if (read.status() == isam::NotFound) return Lookup::NotFound;
  ReportArchiveError(read.status(), OpRead, archive, position);
  return Lookup::Failed;
}

template <typename R>
Lookup lookUp(const Read<R>& read, const Table<R>& table, int16_t position) {
  return lookUp(read, table.archive(), position);
}

} // namespace zenfo
