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
//   24 page size                  28  the engine's seal
// The name record: the number superJournalRecord gives, the name, its length, its sum (the
// name's bytes as signed chars) and the magic, ending the journal.
//
// What the engine relies on of SQLite's writing of a journal (journalWrittenAsRelied, in
// journal_check.h, tells it from what a transaction shows). The engine's tests watch the SQLite the program was built
// against do so; a process that loads exactly that one (sqlite3_sourceid() is SQLITE_SOURCE_ID)
// relies on it unchecked, and any other process watches a transaction on a scratch file kept in
// memory at its first use of the engine, which no folder, full disk or kill can disturb:
//   1. A section's header is written in one write at its place, from a buffer of SQLite's own,
//      with its first twelve bytes (magic, records) and bytes 28-31 zero; SQLite never reads 28-31.
//   2. Once the section's records are written, SQLite syncs the journal and only then writes
//      those twelve bytes, in one write of exactly twelve bytes: the magic and the true count.
//   3. Nothing of the data file is written under a section before a sync of the journal that
//      follows that write; a later section's header is written only after that sync.
// On these the engine marks a journal and seals its sections: it writes its mark into bytes
// 28-31 of the first header in SQLite's buffer as SQLite writes it (bytes SQLite wrote zero, so
// that a journal of an earlier version is told by them), and, just before each write of the
// twelve bytes, the section's seal in its header's bytes 28-31 (its fold: addToSeal below), so
// that a copy played to another page than its own is told even where the copy's own sum is bound
// to its bytes alone. Where the check finds SQLite writing otherwise, the engine writes neither
// mark nor seal and its journals are judged as those of an earlier version, and the program tells
// the operator so once.
//
// What a power loss can leave of them: the seal and the twelve bytes are written after the
// records' sync and before the next, so until that sync each of their bytes is on disk or not,
// in any order, and nothing of the data file was written under the section; once it is done, a
// section after it may begin. So a section of a sealed journal holds its whole seal, but for the
// last one, whose seal and twelve bytes may each hold any part of what was being written over
// what was there before (zeros; the mark in the first header), its copies still the data file's
// pages. Until the records' sync, any sector of their copies may be lost (zeros, the journal
// having been emptied when the transaction began), where SQLite's own sum, sampling a byte in
// 200, may not see it: a copy of that last section failing the page sum it carries is torn, and
// only its whole copies must still be the data file's pages; a copy that carries no sum (of a
// file without sums, converted or not) is torn where the sectors it differs from the file's page
// in are zeros, and is the file's page but for them. A journal whose first header holds the mark
// was written by a process that seals every section it syncs: zeros there are damage.
// One with no seal and no mark (an earlier version's) promises nothing of its numbers. Versions
// before the seals wrote a mark of their own (kEarlierJournalMark) in the first header and no
// seal; the first version that sealed wrote that same mark until it sealed the first section,
// and never a second header before then. So a first header holding the earlier mark, with zeros
// in every other header, is such an earlier version's journal, or a sealing one's whose first
// section was not yet sealed (nothing of the file written under it): both are judged unsealed.
// A seal is never zero nor the earlier mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace isam::detail {

// Reads n bytes at an offset of a file; false when they are not all there.
using JournalRead = std::function<bool(void* into, int n, int64_t offset)>;

// The big-endian 32-bit number at `b`, as database and journal headers store them.
uint32_t bigEndian32(const unsigned char* b);

inline constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
// This version's mark, written only by a process that seals; and the one versions before the
// seals wrote (see above).
inline constexpr unsigned char kJournalMark[4] = {'Z', 'S', 'E', 'L'};
inline constexpr unsigned char kEarlierJournalMark[4] = {'Z', 'S', 'U', 'M'};

struct DatabaseHeader {
  static constexpr size_t kSize = 100;
  static constexpr size_t kPageSizeAt = 16, kWriteVersionAt = 18, kReadVersionAt = 19, kReserveAt = 20, kChangeCounterAt = 24,
                          kPageCountAt = 28, kFreeTrunkAt = 32, kFreePagesAt = 36, kValidForAt = 92;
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
  bool earlierMark = false; // the seal bytes hold kEarlierJournalMark

  static JournalHeader parse(const unsigned char* bytes);
  // Whether the first kSyncedBytes at `bytes` are what a write of the magic and of `records`
  // cut short leaves: each byte the one written or still zero, not all of them written.
  static bool unfinished(const unsigned char* bytes, uint32_t records);
  // Whether the seal bytes at `bytes` (a header's) are what the write of `seal` over what the
  // header held before it (a mark, this version's or the earlier one, in the first one; zeros in
  // the others) can leave: each byte one or the other.
  static bool sealTornOf(const unsigned char* bytes, uint32_t seal, bool first);
};

// Whether each of the `n` bytes at `on` is the one at `before` or the one at `after`: what a write
// of `after` over `before` can leave when the disk keeps any part of it.
bool tornBetween(const unsigned char* on, const unsigned char* before, const unsigned char* after, size_t n);
// The twelve bytes SQLite writes once a section of `records` is synced.
void syncedBytesOf(uint32_t records, unsigned char out[JournalHeader::kSyncedBytes]);

// The seal of a section's records: for each record its page number, its place in the section and
// the last eight bytes of its copy (the copy's own sum, in a summed file) mixed into one number,
// those numbers summed over the records, never zero nor the earlier mark. addToSeal takes one record into
// the running sum; sealOf closes it.
uint32_t addToSeal(uint32_t running, uint32_t index, uint32_t page, const unsigned char* copyEnd);
uint32_t sealOf(uint32_t running);

// The number a journal record carries in place of a page number when the super-journal's name
// follows it.
inline uint32_t superJournalRecord(uint32_t pageSize) { return 0x40000000u / pageSize + 1; }

// Longer names of journals and super-journals than this were never written by the engine, whose
// paths the program builds.
inline constexpr uint32_t kLongestJournalName = 4096;

// A unit's super-journal lists its members' journals by name, each ended by a zero. A unit
// attaches at most 125 files to its first one, so no list SQLite writes is longer than this; a
// longer file is no super-journal and is never read.
inline constexpr int64_t kLongestSuperJournal = 126 * (int64_t(kLongestJournalName) + 1);

// The super-journal's name record that ends a journal of `size` bytes, as SQLite reads it from
// the end: its length, sum and magic hold. `nameAt` is where its name begins.
struct SuperJournalName {
  std::string name;
  int64_t nameAt = 0;
};
[[nodiscard]] std::optional<SuperJournalName> superJournalNameAtEnd(const JournalRead& journal, int64_t size);

} // namespace isam::detail
