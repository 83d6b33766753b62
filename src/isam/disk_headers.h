// The two headers of SQLite's files that the engine reads for itself, outside SQLite: a data
// file's database header (the first 100 bytes of its first page) and the header of each section
// of its rollback journal, with the super-journal's name a unit's journal ends in. Each is laid
// out and parsed here and nowhere else; every number they give is the file's word, to be bounded
// by the caller before use.
//
// Database header (big-endian numbers):
//   0  "SQLite format 3\0"       16  page size (1 for 65536)     20  bytes reserved per page
//   24 change counter            28  page count                  32  first free-list trunk
//   36 free pages                92  the change counter the page count is valid for
// SQLite believes the page count only while the counters at 24 and 92 agree.
//
// Journal: one or more sections, each a header at a sector boundary followed by its records
// (page number, the page as it was, SQLite's sum of it), the last perhaps followed by the
// super-journal's name record. A section's header:
//   0  magic (8 bytes)            8  records                     12  nonce of the records' sums
//   16 pages before the transaction                              20  sector size
//   24 page size                  28  the engine's seal (SQLite leaves it zero and never reads it)
// SQLite writes a section's header with its first twelve bytes (magic, records) zero, syncs its
// records, and only then writes those twelve bytes: until they are whole on disk nothing of the
// data file was written under the section. The engine writes its mark into the first header's
// seal as SQLite writes the header, and, just before those twelve bytes, the seal of the section
// in its records' place: a sum of every record's page number with the sum its copy carries, so
// that a copy played to another page than its own is told even where the copy's sum is bound to
// its bytes alone. A seal still the mark (or zero, in a later header) promises nothing: the
// journal of an earlier version, or a power loss that kept the twelve bytes and lost the seal,
// before the data file was written. The name record: the number kSuperJournalRecord gives,
// the name, its length, its sum (the name's bytes as signed chars) and the magic, ending the
// journal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace isam::detail {

// Reads n bytes at an offset of a file; false when they are not all there.
using JournalRead = std::function<bool(void* into, int n, int64_t offset)>;

inline constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
inline constexpr unsigned char kJournalMark[4] = {'Z', 'S', 'U', 'M'};

struct DatabaseHeader {
  static constexpr size_t kSize = 100;
  static constexpr size_t kPageSizeAt = 16, kReserveAt = 20, kChangeCounterAt = 24, kPageCountAt = 28,
                          kFreeTrunkAt = 32, kFreePagesAt = 36, kValidForAt = 92;
  // Non-zero in a file of auto-vacuum (the largest root page) or incremental vacuum.
  static constexpr size_t kLargestRootAt = 52, kIncrementalVacuumAt = 64;
  uint32_t pageSize = 0; // 0: the bytes are no database header
  unsigned reserve = 0;
  uint32_t changeCounter = 0, pageCount = 0, freeTrunk = 0, freePages = 0, validFor = 0;
  uint32_t largestRoot = 0, incrementalVacuum = 0;

  // The header in the first kSize bytes at `bytes`.
  static DatabaseHeader parse(const unsigned char* bytes);
  bool valid() const { return pageSize != 0; }
  // The page count as SQLite takes it: only while the two change counters agree; 0 otherwise.
  uint32_t believedPageCount() const { return valid() && validFor == changeCounter ? pageCount : 0; }
};

struct JournalHeader {
  static constexpr size_t kSize = 32; // what is read of it; SQLite pads it to a sector
  static constexpr size_t kMagicAt = 0, kRecordsAt = 8, kNonceAt = 12, kPagesBeforeAt = 16, kSectorSizeAt = 20,
                          kPageSizeAt = 24, kMarkAt = 28;
  static constexpr size_t kSyncedBytes = 12; // magic and record count, written once the records are synced
  bool magic = false;
  uint32_t records = 0, nonce = 0, pagesBefore = 0, sectorSize = 0, pageSize = 0;
  bool marked = false; // the first header: written by a version that marks its journals
  uint32_t seal = 0;

  static JournalHeader parse(const unsigned char* bytes);
  // The seal of the section's records this header promises, if any (`first`: the first header).
  std::optional<uint32_t> sealPromised(bool first) const;
  // Whether the first kSyncedBytes at `bytes` are what a write of the magic and of `records`
  // cut short leaves: a beginning of those bytes, zeros after it, not all of them.
  static bool unfinished(const unsigned char* bytes, uint32_t records);
};

// The seal of a section's records: each record's page number, its place in the section and the
// last eight bytes of its copy (the copy's own sum, in a summed file) summed over the records,
// never zero nor the mark. addToSeal takes one record into the running sum; sealOf closes it.
uint32_t addToSeal(uint32_t running, uint32_t index, uint32_t page, const unsigned char* copyEnd);
uint32_t sealOf(uint32_t running);

// The number a journal record carries in place of a page number when the super-journal's name
// follows it.
inline uint32_t superJournalRecord(uint32_t pageSize) { return 0x40000000u / pageSize + 1; }

// The super-journal's name record that ends a journal of `size` bytes, as SQLite reads it from
// the end: its length, sum and magic hold. `nameAt` is where its name begins.
struct SuperJournalName {
  std::string name;
  int64_t nameAt = 0;
};
std::optional<SuperJournalName> superJournalNameAtEnd(const JournalRead& journal, int64_t size);

} // namespace isam::detail
