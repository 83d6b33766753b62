// Checking a data file that comes from outside (a restore) before the program uses it.
#pragma once

#include "isam/isam.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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
[[nodiscard]] std::optional<DeclaredPages> declaredPages(const char* header, size_t size);
// Whether those bytes declare pages that carry the engine's sums.
bool declaresSums(const char* header, size_t size);

// Opens a file for the tools that only read it (isamdump): like VmxOpen, but nothing is ever
// written to it: a file made before checksums is read as it is, and one a crash left with a
// journal to roll back is refused (its status) until the program opens it.
isam::Status openForReading(const std::string& path, int32_t& handle);

// Writes the open file (a handle of its own, outside any unit and transaction) again without its
// free pages, its records and indexes as they were; for a copy that leaves the program (a backup),
// never a file in use. Ok, or why it could not be done (the file is then as it was).
isam::Status compactFile(int32_t handle);

// Whether the open file (a handle outside any unit and transaction) is whole: its size is the
// pages its header declares and its free pages are among them; its schema is exactly the
// engine's for its template; every page of every tree, each tree's structure and the free list
// pass SQLite's quick check; the meta table and its index pass SQLite's whole check; every page's
// checksum holds (free pages too); the records table's keys follow one another in the engine's
// order (compareKeys), no two equal; every record decodes to the template, none longer than
// kLongestStoredRecord (told by its length, before it is read); every key is a text of one to key
// length characters; every index column holds, as a text, what the engine writes there for its
// record's field; and each named index's rows (value, key: texts) follow one another in SQLite's
// order for it, no two equal, and are exactly those its records give, as many and with the same
// sum of a hash keyed at random for each check. That is all SQLite's whole check finds, in one
// pass over each tree instead of a search of each index for each record; a file that holds the
// engine's own indexes of scans, whose values SQLite reads only through their records, passes
// SQLite's whole check too. It reads the whole file, a record at a time.
bool fileSound(int32_t handle);

// What a whole check came to: the file whole, or not, or not read to the end because the disk
// refused a read (`readError` its system error number), which says nothing of the file: a
// disk's read error is the disk's, never the file's damage.
struct [[nodiscard]] Soundness {
  bool sound = false;
  int readError = 0;
};

// A key drawn at random for one restore, under which the pages of each data file are tagged as
// they arrive (ArrivingDataFile::tagOfPages) and again as they are read back once written
// (soundCheckOf): equal tags show that the file written holds the very pages that were judged,
// even should the archive change between its readings, for no one outside the program knows the
// key. Neither key nor tags leave the program.
class ArrivalKey {
 public:
  ArrivalKey();
  ~ArrivalKey();
  ArrivalKey(const ArrivalKey&) = default;
  ArrivalKey& operator=(const ArrivalKey&) = default;
  // False when no key could be drawn: nothing is then tagged.
  [[nodiscard]] bool keyed() const { return keyed_; }
  const unsigned char (&bytes() const)[16] { return key_; }

 private:
  unsigned char key_[16] = {};
  bool keyed_ = false;
};

// fileSound in two steps, so that the check may run on a thread of its own: soundCheckOf reads
// what the check needs of the handle, on the thread that uses the handles (they are for one
// thread at a time); the check it answers may then run once, on any thread, while the handle
// stays open and nothing else uses it (other files may be opened and closed meanwhile).
//
// Given the tag of the pages a restore judged whole as they arrived (tagOfPages, under `key`):
// once SQLite's checks, the meta table's and every page's checksum hold, a file whose pages read
// back carry that same tag is whole without the walks of its trees, which would find nothing
// the judging on arrival did not (arriving_data_file.h); a file whose pages differ from those
// judged (an archive changed meanwhile, a disk that answers other bytes, an opening that changed
// the file) is checked whole as any other.
[[nodiscard]] std::function<Soundness()> soundCheckOf(int32_t handle);
[[nodiscard]] std::function<Soundness()> soundCheckOf(int32_t handle, const ArrivalKey& key, uint64_t judgedTag);

// The pages (numbered from 1) of a data file whose checksum fails, free pages included, and those
// the header counts beyond the end of a file cut short (at most as many as the file holds: a
// count past that is named by its first pages); empty for a whole file and for a file made
// before pages carried checksums. Pages past the header's count are no part of the file and are
// not named (see cutPagesPastCount). A page whose copy in a journal left by a crash fails its
// checksum is named too. Ok, or why the file could not be read. By open handle, or by path
// ("<name>" or "<name>.ISD"), which only reads.
isam::Status pagesFailingChecksum(int32_t handle, std::vector<uint32_t>& failing);
isam::Status pagesFailingChecksum(const std::string& path, std::vector<uint32_t>& failing);

} // namespace isam
