// Checking a data file that comes from outside (a restore) before the program uses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace isam {

// What the first 100 bytes of a data file's database (.ISD) declare of it; nothing when they are
// not a database header with a page size a database can have.
struct DeclaredPages {
  uint32_t pageSize = 0;
  uint32_t pages = 0;     // the whole file's
  uint32_t freePages = 0; // among them, those that hold nothing
};
std::optional<DeclaredPages> declaredPages(const char* header, size_t size);

// Whether the open file (a handle outside any unit and transaction) is whole: its size is the
// pages its header declares and its free pages are among them; its schema is exactly the
// engine's for its template; SQLite's integrity check passes over every table and index; every
// page's checksum holds (free pages too); and every record decodes to the template. It reads the whole file.
bool fileSound(int32_t handle);

// The pages (numbered from 1) of a data file whose checksum fails, free pages included, and those
// the header counts beyond the end of a file cut short; empty for a whole file and for a file
// made before pages carried checksums. By open handle, or by path ("<name>" or "<name>.ISD").
std::vector<uint32_t> pagesFailingChecksum(int32_t handle);
std::vector<uint32_t> pagesFailingChecksum(const std::string& path);

} // namespace isam
