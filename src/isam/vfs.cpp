// The engine's files on disk: the VFS, over the system's default one, through which SQLite
// reaches every data file and journal of the engine.
//
// On the way it names a journal as the engine lays it out ("<name>.ISD-journal" is "<name>.ISF",
// a unit's super-journal a name of the engine's), sums and checks a data file's pages, marks and
// seals the journals it writes and has a hot one judged (hot_journal.cpp) before any playback,
// keeps the scratch files of journal_check.cpp in memory, reads ahead, follows a file named by
// its descriptor's path in /proc (the system's "open" overridden for the whole process), and
// counts down the tests' full disk and kills.
//
// A journal is a file from outside as much as a data file is: whoever can write the folder can
// leave one, and the name of a super-journal at its end is whatever they wrote. SQLite opens the
// super-journal a hot journal names and deletes it once no journal it lists points back, so the
// shim knows a super-journal only by the engine's own name for it, and finds it by that file name
// in the folder of the journal that names it, wherever that folder has been moved or copied since
// (see superJournalHere); the journals it lists are found the same way. Any other name is absent,
// never opened and never deleted, and a journal naming one is a journal whose unit is over. A
// journal whose name record is damaged, or whose super-journal does not list it, is damage
// (checkJournalCopies): played back alone it would split its unit.
//
// Checksums concern the data files only (SQLite's "main database" files, attached ones
// included). A journal holds whole pages as they were read, sums included, with SQLite's own
// checks around them; before a playback writes any of them back, every copy is checked against
// the sum it carries (SQLite's own check samples a few bytes of a page only), in the journals
// this shim marked as it wrote their first header; and each section of them is sealed as SQLite
// finishes it, binding every copy to its page number (disk_headers.h). Both only where SQLite is
// known to write its journals as the engine relies on: the SQLite the program was built and
// tested against, or one a transaction on the in-memory scratch file, watched at the first use
// of the engine, has shown doing so (checkJournalWriting). Temporary databases (a VACUUM's copy)
// are not summed: their pages are summed when they reach the data file.
//
// Reading ahead. A scan reads the pages of its range one read call at a time, mostly in the
// file's order, and after another process's commit it reads them all again (in rollback-journal
// mode SQLite drops its whole cache when the file has changed). A call costs more than the bytes
// it brings, on a shared folder a round trip to the server: on a virtual machine here the 3,600
// pages of a 100,000-record file's records, read again a page at a time, took 8-9 ms, and 5-6 ms
// in windows of 64 KiB (a scan of those records from the opening of the file, 24-25 ms instead of
// 27-37 ms; bench_isam). So a data file's page read just ahead of the last page read through the
// same handle reads kReadWindowBytes from that page on, and the pages after it are served from
// those bytes, checked as any page read is. The bytes are the file only as long as nobody can
// write it: they are read under a shared lock or more and dropped whenever the handle unlocks,
// writes, truncates or reads the first page again, which is the span over which SQLite itself
// keeps the pages it has read (no other connection can write the file while the handle holds its
// shared lock). A file opened immutable (a scan's own copy of a file) never changes and takes no
// lock: there the bytes are kept until another window is read. Reads out of order, of the first
// page or past the file's end go to the file as before, and a window that does not read whole
// leaves the page to be read alone, so that a failing read fails the page asked for and no other.
#include "isam/internal.h"
#include "isam/journal_check.h"
#include "platform/seam.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <algorithm>
#include <cstdio>
#include <map>
#include <functional>
#include <utility>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace isam {

namespace {

// A seam the engine's threads read and count down as they go (a fault's countdown).
template <class T>
class AtomicSeam final : public zenfo::SeamBase {
 public:
  explicit AtomicSeam(T initial) : value_(initial) {}
  T set(T value) { return value_.exchange(value); }
  std::atomic<T>& get() { return value_; }
  std::function<void()> saved() override {
    return [this, value = value_.load()] { value_ = value; };
  }

 private:
  std::atomic<T> value_;
};

AtomicSeam<bool> diskFullFault{false};
AtomicSeam<int> writesBeforeFull{-1}; // -1: no countdown
AtomicSeam<int> operationsBeforeCrash{-1}; // -1: no countdown
zenfo::Seam<detail::DiskFault> diskFault;
} // namespace

void setDiskFullFault(bool on) {
  diskFullFault.set(on);
  writesBeforeFull.set(-1);
}

void setDiskFullAfterWrites(int writes) {
  diskFullFault.set(false);
  writesBeforeFull.set(writes);
}

namespace detail {

void setCrashAfterDiskOperations(int operations) { operationsBeforeCrash.set(operations); }

DiskFault setDiskFault(DiskFault fault) { return diskFault.set(std::move(fault)); }

int injectedDiskFault(DiskCall call, const std::string& file) { return diskFault ? diskFault.get()(call, file) : 0; }

namespace {

constexpr const char* kVfsName = "zenfo-isam";

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs shimVfs;

struct ShimFile {
  sqlite3_file base;
  sqlite3_file* real;  // laid out right after this struct
  char* mappedName;    // kept alive while the file is open: the default VFS keeps the pointer
  const char* path;    // the name it was opened by on disk (SQLite keeps a data file's alive); null for none
  bool dataFile;       // a main database: its pages carry sums
  bool readingSuper;   // a super-journal SQLite opened to read the journals it lists
  // What the file's first page says, as last read or written through this file: the kind of
  // sums its pages carry and their size. SQLite reads the header before any other page of a
  // transaction whose view may have changed, so this follows other processes' conversions.
  SumKind kind;
  SumKind convertTo;   // None, or the kind a conversion under way writes (kFcntlSumEveryPage)
  uint32_t pageSize;
  bool mainJournal;    // a data file's rollback journal: its copies are checked before playback
  bool immutable;      // opened immutable: never changes, takes no lock
  bool watched;        // a file of the journal self-check: its writes and syncs are recorded
  int lockLevel;       // the lock held, as SQLite last took or left it
  // An unlock the system refused however often it was asked: the lock stays on the file until
  // it comes off, which the file's next lock tries first (see xUnlock).
  bool unlockOwed;
  // A journal's part in telling a commit point (commitPointsPassed): the transaction whose first
  // header it holds is being played back (its first header read), not committed.
  bool playingBack;
  // A journal emptied at a commit point and not synced since: until its sync holds, a power cut
  // may bring the whole journal back, and its playback would undo the change (see xSync).
  bool emptiedAtCommit;
  // The read-ahead window (see the top of the file): its bytes, where they start and how many
  // hold; the offset of the last page read through the handle; the file's size as read under
  // the lock (-1: not read yet).
  unsigned char* window;
  sqlite3_int64 windowAt;
  int windowBytes;
  sqlite3_int64 lastPageAt;
  sqlite3_int64 sizeUnderLock;
  // Reads the disk refused since the file was opened, and the system's error number of the last:
  // a check that fails while the disk refuses reads has found no damage (readFailuresOf).
  uint64_t readsRefused;
  int lastReadError;
};

// Super-journals this process made. SQLite leaves one behind when a commit fails before any
// journal points to it (it cannot tell whether one does); the engine removes it once no journal
// it lists holds anything.
std::mutex superJournalsMutex;
std::vector<std::string> superJournals;

// The system's error number of this thread's first failed sync, truncation or journal opening
// since it was last asked for (vGetLastError, takeFailedCallError): by the time a status is made
// of the failure the rollback that follows it has made calls of its own, whose error number says
// a full disk or a read-only file system as a disk error, and SQLite records none for a sync.
thread_local int failedCallError = 0;
// Why the system refused this thread's last opening for writing (refusedWriteOpening).
thread_local int lastRefusedWriteOpening = 0;

// Whether this process marks its journals and seals their sections: only once the self-check
// has seen SQLite write a journal as the engine relies on (disk_headers.h).
std::atomic<bool> journalsSealed{false};
// Why not, when it does not: for the operator (isam::journalsUnsealedReason).
std::string unsealedReason;
// Test seam: where the engine says what the self-check found.
zenfo::Seam<std::function<void(const std::string&)>> engineLog{[](const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}};

// The folder (with its "/") of the rollback journal this thread last read from: SQLite reads the
// name of a super-journal out of a journal and asks after that name before it reads anything
// else, so this is the place of the file the super-journal must belong to. Empty when no
// journal of the engine's names was read.
thread_local std::string journalPlace;
// Super-journals this thread has open to read their lists of journals.
thread_local int supersBeingRead = 0;

// Where this thread's connections stand towards a commit point (commitPointsPassed): the data
// files synced since their journals began their transactions, and the commit points passed.
thread_local std::set<std::string> dataSyncedUnderJournal;
thread_local uint64_t commitPoints = 0;

// The data file a journal of the engine's ("<x>.ISF") is the journal of.
std::string dataFileOf(const std::string& journal) { return journal.substr(0, journal.size() - 4) + ".ISD"; }

// Ends the process on the spot, as a kill would, when the crash countdown runs out.
void crashPoint() {
  if (operationsBeforeCrash.get() >= 0 && operationsBeforeCrash.get()-- == 0) ::_exit(kCrashExitCode);
}

ShimFile* shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return shim(f)->real; }

// The error the disk-fault seam fails `call` on the file with; never on the self-check's files.
int faultOn(sqlite3_file* f, DiskCall call) {
  const ShimFile* s = shim(f);
  return s->watched || !s->path ? 0 : injectedDiskFault(call, s->path);
}

constexpr int kReadWindowBytes = 64 << 10;

// Forgets what was read ahead, and what it was read under.
void dropWindow(ShimFile* s) {
  s->windowBytes = 0;
  s->windowAt = -1;
  s->lastPageAt = -1;
  s->sizeUnderLock = -1;
}

bool madeHere(const std::string& mapped) {
  std::lock_guard<std::mutex> lock(superJournalsMutex);
  return std::find(superJournals.begin(), superJournals.end(), mapped) != superJournals.end();
}

// A journal listed in a super-journal being read (a "child"), by its file name beside the
// journal that led to it: a super-journal lists only the journals of its unit, all in one folder.
std::string childHere(const std::string& mapped) {
  return journalPlace.empty() ? std::string() : journalPlace + fileNameOf(mapped);
}

// Where the super-journal `mapped` (its disk name as a journal names it) lies for the engine: one
// this process made for its own commit where it made it; any other by its file name in the
// folder of the journal that names it, as a unit's files are all in one folder. Empty for no
// super-journal, or when no journal of the engine's was read.
std::string superJournalHere(const std::string& mapped) {
  if (!isSuperJournal(mapped)) return {};
  return madeHere(mapped) ? mapped : childHere(mapped);
}


int xClose(sqlite3_file* f) {
  if (shim(f)->readingSuper) --supersBeingRead;
  if (shim(f)->dataFile && shim(f)->path) dataSyncedUnderJournal.erase(shim(f)->path);
  shim(f)->path = nullptr;
  const int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
  sqlite3_free(shim(f)->mappedName);
  shim(f)->mappedName = nullptr;
  sqlite3_free(shim(f)->window);
  shim(f)->window = nullptr;
  return rc;
}
// A whole page at a page boundary, as the pager reads and writes them (other reads are of the
// header or its change counter).
bool wholePage(const ShimFile* s, int n, sqlite3_int64 off) {
  return s->pageSize && uint32_t(n) == s->pageSize && off % n == 0;
}

// A journal's bytes as they lie, past the shim's own checks.
JournalRead realReader(sqlite3_file* f) {
  return [f](void* into, int n, int64_t at) { return real(f)->pMethods->xRead(real(f), into, n, at) == SQLITE_OK; };
}

// A playback of the journal begins by reading its first header's magic number. Before that
// read is answered, every page copy the playback would write is checked against the sum it
// carries: a failing one stops the playback before it writes anything, the file and the journal
// kept as they are for the rebuild. It runs inside SQLite's frames, which no exception may cross:
// memory refused is said as SQLite's VFS says it.
int checkJournalCopies(sqlite3_file* f) noexcept {
  sqlite3_int64 size = 0;
  if (real(f)->pMethods->xFileSize(real(f), &size) != SQLITE_OK) return SQLITE_IOERR_FSTAT;
  try {
    // The data file beside it is read straight from disk: SQLite has read none of its pages yet.
    const std::string journalName = shim(f)->mappedName;
    const HotJournal j = journalBeside(realReader(f), size, journalName.substr(0, journalName.size() - 4) + ".ISD");
    // Said by the error number SQLite then asks for (vGetLastError).
    if (j.noDescriptors) {
      errno = j.noDescriptors;
      return SQLITE_IOERR_READ;
    }
    return j.damagedPages().empty() ? unitAgrees(journalName, j) : SQLITE_IOERR_DATA;
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return SQLITE_IOERR_NOMEM;
  }
}

// SQLite writes a section's magic and record count, at its header, once the section's records
// are synced, and only then writes the data file under them: the section's seal goes into the
// header just before, summed from the records as they lie in the journal. A header not as SQLite
// writes them is left unsealed, which promises nothing.
int sealSection(sqlite3_file* f, sqlite3_int64 header, uint32_t records) {
  sqlite3_int64 size = 0;
  if (real(f)->pMethods->xFileSize(real(f), &size) != SQLITE_OK) return SQLITE_IOERR_FSTAT;
  const std::optional<uint32_t> seal = sealOfSection(realReader(f), size, header, records);
  if (!seal) return SQLITE_OK;
  const unsigned char bytes[4] = {static_cast<unsigned char>(*seal >> 24), static_cast<unsigned char>(*seal >> 16),
                                  static_cast<unsigned char>(*seal >> 8), static_cast<unsigned char>(*seal)};
  return real(f)->pMethods->xWrite(real(f), bytes, sizeof bytes, header + sqlite3_int64(JournalHeader::kMarkAt));
}

// Whether a data file's page, read as the pager reads pages, holds as the file says its pages do
// (its sum, or none where the file has none).
bool pageHolds(const ShimFile* s, const unsigned char* b, int n, sqlite3_int64 off) {
  const auto number = uint32_t(off / n + 1);
  // SQLite never reads or writes the page at its lock byte, so it carries no sum: only a copy of
  // the whole file reads it, and nothing of the file lies there.
  if (number == lockBytePage(uint32_t(n))) return true;
  // A page the file ends in the middle of comes back padded with zeros: its sum fails too. A
  // conversion under way rereads pages it has already summed its new way.
  if (s->kind != SumKind::None)
    return holdsAs(s->kind, b, size_t(n), number) ||
           (s->convertTo != SumKind::None && holdsAs(s->convertTo, b, size_t(n), number));
  // A file whose first page says it has no sums is plainly without them only while none of its
  // pages carries its sum: one that does belongs to a summed file whose first page was damaged
  // into looking old.
  return !(s->convertTo == SumKind::None && holdsAs(SumKind::Either, b, size_t(n), number));
}

// The page at `off` from the read-ahead window, reading the window first when the page lies just
// ahead of the last one read; false when the page is to be read from the file alone.
bool fromWindow(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  ShimFile* s = shim(f);
  if (!s->dataFile || off == 0 || !wholePage(s, n, off) || (s->lockLevel < SQLITE_LOCK_SHARED && !s->immutable))
    return false;
  const sqlite3_int64 last = s->lastPageAt;
  s->lastPageAt = off;
  if (!s->window || off < s->windowAt || off + n > s->windowAt + s->windowBytes) {
    if (last < 0 || off <= last || off - last > kReadWindowBytes) return false;
    if (s->sizeUnderLock < 0 && real(f)->pMethods->xFileSize(real(f), &s->sizeUnderLock) != SQLITE_OK) {
      s->sizeUnderLock = -1;
      return false;
    }
    const sqlite3_int64 bytes = std::min<sqlite3_int64>(kReadWindowBytes, s->sizeUnderLock - off);
    if (bytes < n) return false;
    if (!s->window) s->window = static_cast<unsigned char*>(sqlite3_malloc(kReadWindowBytes));
    s->windowBytes = 0;
    if (!s->window || real(f)->pMethods->xRead(real(f), s->window, int(bytes), off) != SQLITE_OK) return false;
    s->windowAt = off;
    s->windowBytes = int(bytes);
  }
  std::memcpy(buf, s->window + (off - s->windowAt), size_t(n));
  return true;
}

// A read as the disk answers it. The system's VFS says an EIO (and a few like it) as damage to the
// file system, which SQLite passes on as the file's damage; but a share that lost its server a
// moment, or a disk that failed one read, has damaged nothing: it is an I/O error, errno telling
// which. Damage is what a page's bytes say (its sum, SQLite's own checks), never the read's errno.
int readAsTheDiskAnswers(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  int rc;
  if (const int error = faultOn(f, DiskCall::Read)) {
    errno = error;
    rc = error == EIO ? SQLITE_IOERR_CORRUPTFS : SQLITE_IOERR_READ; // as the system's VFS says them
  } else {
    rc = real(f)->pMethods->xRead(real(f), buf, n, off);
  }
  if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) {
    ShimFile* s = shim(f);
    ++s->readsRefused;
    s->lastReadError = errno ? errno : EIO;
  }
  return rc == SQLITE_IOERR_CORRUPTFS ? SQLITE_IOERR_READ : rc;
}

int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  ShimFile* s = shim(f);
  if (fromWindow(f, buf, n, off))
    return pageHolds(s, static_cast<const unsigned char*>(buf), n, off) ? SQLITE_OK : SQLITE_IOERR_DATA;
  // The first page says whether the file has changed (its sums, its size): nothing read ahead
  // before it holds after it.
  if (s->dataFile && off == 0) dropWindow(s);
  if (s->mainJournal) {
    journalPlace = folderOf(s->mappedName);
    if (off == 0 && n == 8)
      if (const int rc = checkJournalCopies(f); rc != SQLITE_OK) return rc;
  }
  if (s->mainJournal && off == 0) s->playingBack = true;
  const int rc = readAsTheDiskAnswers(f, buf, n, off);
  if (!s->dataFile || (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)) return rc;
  const auto* b = static_cast<const unsigned char*>(buf);
  if (off == 0 && n >= 100 && rc == SQLITE_OK && headerPageSize(b)) {
    s->pageSize = headerPageSize(b);
    if (!wholePage(s, n, off)) {
      s->kind = kindOfReserve(b[DatabaseHeader::kReserveAt]); // the header alone, until the page is read whole
      return rc;
    }
    const FirstPage says = firstPageSays(b, size_t(n));
    s->kind = says.kind;
    return says.damaged ? SQLITE_IOERR_DATA : rc;
  }
  if (!wholePage(s, n, off)) return rc;
  return pageHolds(s, b, n, off) ? rc : SQLITE_IOERR_DATA;
}

int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  // The self-check's files are the engine's own probe, written as SQLite writes them: no crash
  // point, fault, sum or seal of a test or of the engine touches them.
  if (!shim(f)->watched) crashPoint();
  dropWindow(shim(f));
  if (shim(f)->watched) {
    watch(shim(f)->mainJournal ? JournalEvent::JournalWrite : JournalEvent::DataWrite, buf, n, off);
    return real(f)->pMethods->xWrite(real(f), buf, n, off);
  }
  if (writesBeforeFull.get() >= 0 && writesBeforeFull.get()-- == 0) diskFullFault.set(true);
  if (diskFullFault.get()) return SQLITE_FULL;
  ShimFile* s = shim(f);
  // A journal's first header begins a transaction of its own: nothing synced before it is a
  // commit's.
  if (s->mainJournal && off == 0) {
    s->playingBack = false;
    dataSyncedUnderJournal.erase(dataFileOf(s->mappedName));
  }
  const bool sealing = s->mainJournal && journalsSealed;
  // A journal's first header says this version wrote it (its buffer is SQLite's own scratch).
  if (sealing && off == 0) markJournalHeader(static_cast<unsigned char*>(const_cast<void*>(buf)), size_t(n));
  const auto* b = static_cast<const unsigned char*>(buf);
  if (sealing && size_t(n) == JournalHeader::kSyncedBytes &&
      std::memcmp(b + JournalHeader::kMagicAt, kJournalMagic, sizeof kJournalMagic) == 0)
    if (const int rc = sealSection(f, off, bigEndian32(b + JournalHeader::kRecordsAt)); rc != SQLITE_OK) return rc;
  if (!s->dataFile) return real(f)->pMethods->xWrite(real(f), buf, n, off);
  // A data file grows no larger than the engine's bound, what a restore takes back.
  if (uint64_t(off) + uint64_t(n) > kLargestDataFile && !s->watched) {
    errno = EFBIG;
    return SQLITE_FULL;
  }
  if (off == 0 && n >= 100 && headerPageSize(b)) {
    // The first page decides for the pages after it: a rollback that puts back the first page
    // of the file before its conversion writes the rest the old way.
    s->pageSize = headerPageSize(b);
    s->kind = kindOfReserve(b[DatabaseHeader::kReserveAt]);
    if (s->kind != s->convertTo) s->convertTo = SumKind::None;
  }
  const SumKind kind = s->convertTo != SumKind::None ? s->convertTo : s->kind;
  if (kind == SumKind::None || kind == SumKind::Either || !wholePage(s, n, off))
    return real(f)->pMethods->xWrite(real(f), buf, n, off);
  // The sum goes into the pager's own page, in the bytes the header reserves for it, which SQLite
  // never uses: the page it keeps in its cache then is the page on disk, and the copy a later
  // transaction journals carries the sum the playback checks. (Every buffer SQLite writes a
  // page from is its own, writable memory.)
  stampPageChecksum(const_cast<unsigned char*>(b), size_t(n), kind == SumKind::Place ? uint32_t(off / n + 1) : 0);
  return real(f)->pMethods->xWrite(real(f), buf, n, off);
}
// A journal emptied once the data file was synced under it, by a commit and not at the end of a
// playback, is a single file's commit point: from there on the change is the file's.
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
  ShimFile* s = shim(f);
  if (!s->watched) crashPoint();
  dropWindow(s);
  if (size == 0 && s->mainJournal && !s->watched && folderSyncStillOwed(s->mappedName)) {
    if (failedCallError == 0) failedCallError = errno;
    return SQLITE_IOERR_TRUNCATE;
  }
  const int rc = real(f)->pMethods->xTruncate(real(f), size);
  if (rc != SQLITE_OK && failedCallError == 0) failedCallError = errno;
  if (rc == SQLITE_OK && size == 0 && s->mainJournal && !s->watched) {
    if (dataSyncedUnderJournal.erase(dataFileOf(s->mappedName)) > 0 && !s->playingBack) {
      ++commitPoints;
      s->emptiedAtCommit = true;
    }
  }
  return rc;
}
int xSync(sqlite3_file* f, int flags) {
  if (shim(f)->watched) {
    if (shim(f)->mainJournal) watch(JournalEvent::JournalSync, nullptr, 0, 0);
    return SQLITE_OK;
  }
  crashPoint();
  if (const int error = faultOn(f, DiskCall::Sync)) {
    if (failedCallError == 0) failedCallError = error;
    errno = error;
    return SQLITE_IOERR_FSYNC;
  }
  const int before = failedCallError;
  int rc = real(f)->pMethods->xSync(real(f), flags);
  if (rc != SQLITE_OK && failedCallError == 0) failedCallError = errno;
  for (int retry = 0; rc != SQLITE_OK && shim(f)->emptiedAtCommit && retry < kCommitSyncRetries; ++retry) {
    rc = real(f)->pMethods->xSync(real(f), flags);
    if (rc == SQLITE_OK) failedCallError = before;  // confirmed: the refusal told nothing
  }
  if (rc == SQLITE_OK) shim(f)->emptiedAtCommit = false;
  // SQLite syncs the folder of the super-journal it made but passes over a refusal: unsynced, the
  // super-journal may be lost to a power cut while the journals naming it stand, and each member
  // would then keep its part alone. Refused for good, the commit fails before any journal names it.
  if (rc == SQLITE_OK && shim(f)->mappedName && !shim(f)->readingSuper && isSuperJournal(shim(f)->mappedName))
    if (const int error = syncFolderAskingAgain(shim(f)->mappedName)) {
      if (failedCallError == 0) failedCallError = error;
      errno = error;
      return SQLITE_IOERR_DIR_FSYNC;
    }
  if (rc == SQLITE_OK && shim(f)->dataFile && shim(f)->path) dataSyncedUnderJournal.insert(shim(f)->path);
  return rc;
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
// The system's unlock, as the disk answers it.
int unlockAsTheDiskAnswers(sqlite3_file* f, int l) {
  if (const int error = faultOn(f, DiskCall::Unlock)) {
    errno = error;
    return SQLITE_IOERR_UNLOCK;
  }
  const int rc = real(f)->pMethods->xUnlock(real(f), l);
  if (rc == SQLITE_OK) shim(f)->lockLevel = std::min(shim(f)->lockLevel, l);
  return rc;
}

// An unlock the system refuses (a network file system's lock service, ENOLCK) is asked again a
// few times with short pauses, a few tens of milliseconds in all: SQLite drops the failure of
// the unlock that ends a transaction, and a lock left on the file keeps every other workstation
// out of it for as long as this one keeps the file open and idle.
constexpr int kUnlockTries = 5;

//
// SQLite takes a file whose whole-file unlock the system refused for unlocked all the same (it
// sets its level to none), and a second unlock then asks the system nothing. Each unlock asked
// again to none is therefore preceded by the shared lock taken back through SQLite: that lock
// replaces whatever the refused unlock left on the file, and SQLite's next unlock is the
// system's whole-file unlock once more. (Where the refusal came before SQLite asked the system,
// its level is as it was and taking the shared lock changes nothing.) `owed`: the first try is
// already a second asking.
int unlockRetrying(sqlite3_file* f, int l, bool owed = false) {
  int rc = SQLITE_OK;
  for (int attempt = 0; attempt < kUnlockTries; ++attempt) {
    if (attempt > 0) ::usleep(useconds_t(1000) << (2 * attempt)); // 4, 16, 64, 256 ms
    if ((attempt > 0 || owed) && l == SQLITE_LOCK_NONE &&
        (rc = real(f)->pMethods->xLock(real(f), SQLITE_LOCK_SHARED)) != SQLITE_OK)
      continue;
    if ((rc = unlockAsTheDiskAnswers(f, l)) == SQLITE_OK) return rc;
  }
  return rc;
}

// A lock the file still owes the system an unlock of comes off first: a file that cannot let go
// of its lock fails its next call rather than go on holding it.
int xLock(sqlite3_file* f, int l) {
  ShimFile* s = shim(f);
  if (s->unlockOwed) {
    if (unlockRetrying(f, SQLITE_LOCK_NONE, true) != SQLITE_OK) return SQLITE_IOERR_LOCK;
    s->unlockOwed = false;
  }
  const int rc = real(f)->pMethods->xLock(real(f), l);
  if (rc == SQLITE_OK) s->lockLevel = l;
  return rc;
}
// Whatever the level it goes down to, what was read ahead goes: under a shared lock kept after a
// write transaction the file is what this handle wrote, which dropped it already.
int xUnlock(sqlite3_file* f, int l) {
  dropWindow(shim(f));
  const int rc = unlockRetrying(f, l);
  shim(f)->unlockOwed = rc != SQLITE_OK;
  return rc;
}
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) {
  if (op == kFcntlSumEveryPage) {
    if (shim(f)->dataFile) shim(f)->convertTo = static_cast<SumKind>(*static_cast<int*>(arg));
    return SQLITE_OK;
  }
  return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int pg, int sz, int ext, void volatile** p) {
  return real(f)->pMethods->xShmMap(real(f), pg, sz, ext, p);
}
int xShmLock(sqlite3_file* f, int off, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), off, n, flags); }
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }
int xFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** p) {
  // A page mapped into memory would pass by the check of xRead: data files are always read.
  if (shim(f)->dataFile) {
    *p = nullptr;
    return SQLITE_OK;
  }
  return real(f)->pMethods->xFetch(real(f), off, n, p);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return real(f)->pMethods->xUnfetch(real(f), off, p); }

const sqlite3_io_methods shimMethods = {
    3,          xClose,      xRead,      xWrite,     xTruncate,     xSync,
    xFileSize,  xLock,       xUnlock,    xCheckReservedLock,        xFileControl,
    xSectorSize, xDeviceCharacteristics, xShmMap,    xShmLock,      xShmBarrier,
    xShmUnmap,  xFetch,      xUnfetch,
};

int vOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  ShimFile* s = shim(f);
  *s = ShimFile{}; // no methods, sums or lock yet
  s->real = reinterpret_cast<sqlite3_file*>(s + 1);
  s->dataFile = (flags & SQLITE_OPEN_MAIN_DB) != 0;
  dropWindow(s);
  const char* openName = name;
  std::string mapped = mapName(name);
  // SQLite opens with this flag the super-journal of its own commit (created) and, to roll back a
  // hot journal, the super-journal it names and the journals that one lists (read only), each
  // found beside the journal being rolled back.
  if (flags & SQLITE_OPEN_SUPER_JOURNAL) {
    const bool created = flags & SQLITE_OPEN_CREATE;
    if (!created) mapped = isSuperJournal(mapped) ? superJournalHere(mapped) : mapped.empty() ? mapped : childHere(mapped);
    if (mapped.empty() || (created && !isSuperJournal(mapped))) return SQLITE_CANTOPEN;
  }
  if (!mapped.empty()) {
    // Zero-padded so URI-parameter lookups on the name find nothing.
    s->mappedName = static_cast<char*>(sqlite3_malloc64(mapped.size() + 4));
    if (!s->mappedName) return SQLITE_NOMEM;
    std::memcpy(s->mappedName, mapped.c_str(), mapped.size());
    std::memset(s->mappedName + mapped.size(), 0, 4);
    openName = s->mappedName;
  }
  s->path = openName;
  // The ".ISF" exists from the file's creation on and is truncated, never deleted: opening it
  // without "create" spares the directory sync SQLite makes after creating a journal, one of the
  // five syncs of every durable put. A journal that is really missing is still created (and its
  // directory synced).
  if ((flags & SQLITE_OPEN_MAIN_JOURNAL) && (flags & SQLITE_OPEN_CREATE) && !mapped.empty() && fileExists(mapped))
    flags &= ~SQLITE_OPEN_CREATE;
  int rc = SQLITE_OK;
  int opened = 0;  // how the file was opened, where the caller does not ask
  if (flags & SQLITE_OPEN_MAIN_JOURNAL) lastRefusedWriteOpening = 0;
  if (isScratch(openName)) {
    openScratch(openName, s->real);
    if (outFlags) *outFlags = flags;
  } else {
    rc = realVfs->xOpen(realVfs, openName, s->real, flags, outFlags ? outFlags : &opened);
  }
  if (rc != SQLITE_OK || !s->real->pMethods || s->real->pMethods->iVersion < 3) {
    xClose(f); // the shim's own methods are not set yet: this closes what was opened, frees the name
    return rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
  }
  // SQLite opens a journal it may not write for reading alone, quietly, and the transaction then
  // fails at its first write as a disk error: it is refused here with the system's reason.
  if ((flags & SQLITE_OPEN_MAIN_JOURNAL) && (flags & SQLITE_OPEN_READWRITE) &&
      ((outFlags ? *outFlags : opened) & SQLITE_OPEN_READONLY)) {
    int why = lastRefusedWriteOpening;
    if (why == 0) why = ::faccessat(AT_FDCWD, openName, W_OK, AT_EACCESS) != 0 ? errno : EACCES;
    xClose(f);
    if (failedCallError == 0) failedCallError = why;
    errno = why;
    return SQLITE_CANTOPEN;
  }
  s->base.pMethods = &shimMethods;
  s->mainJournal = (flags & SQLITE_OPEN_MAIN_JOURNAL) && !mapped.empty();
  s->immutable = s->dataFile && name && sqlite3_uri_boolean(name, "immutable", 0);
  s->watched = isScratch(openName);
  // SQLite also opens the journals a super-journal lists with this flag: only the super-journals
  // this process creates count.
  if ((flags & SQLITE_OPEN_SUPER_JOURNAL) && isSuperJournal(mapped)) {
    if (flags & SQLITE_OPEN_CREATE) {
      std::lock_guard<std::mutex> lock(superJournalsMutex);
      superJournals.push_back(mapped);
    } else {
      s->readingSuper = true;
      ++supersBeingRead;
    }
  }
  return SQLITE_OK;
}

// SQLite deletes the journal when it ends a transaction in its default journal mode, which a
// connection is in until its first statement has read the schema: a hot journal rolled back by
// that read would take the ".ISF" with it. The journal is emptied instead, durably (an empty
// journal is the end of the rollback, as its removal would be), so the file keeps its three disk
// files whatever mode the connection was in.
int emptyJournal(const std::string& isf, int syncDir) {
  if (isScratch(isf.c_str())) {
    scratchBytes(isf).clear();
    return SQLITE_OK;
  }
  if (folderSyncStillOwed(isf)) {
    if (failedCallError == 0) failedCallError = errno;
    return SQLITE_IOERR_DELETE;
  }
  const int fd = ::open(isf.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return realVfs->xDelete(realVfs, isf.c_str(), syncDir); // says what is wrong
  const bool ok = ::ftruncate(fd, 0) == 0 && ::fdatasync(fd) == 0;
  ::close(fd);
  return ok ? SQLITE_OK : SQLITE_IOERR_DELETE;
}

void forgetSuperJournal(const std::string& mapped) {
  std::lock_guard<std::mutex> lock(superJournalsMutex);
  superJournals.erase(std::remove(superJournals.begin(), superJournals.end(), mapped), superJournals.end());
}



// SQLite deletes the engine's journals, its own super-journals, and the journals of the scratch
// databases the engine builds beside a file ("<x>.ISD-new", "<x>.ISD-rebuild"); nothing else.
int vDelete(sqlite3_vfs*, const char* name, int syncDir) {
  crashPoint();
  const std::string mapped = mapName(name);
  if (!mapped.empty() && !isSuperJournal(mapped)) return emptyJournal(mapped, syncDir);
  if (mapped.empty()) {
    if (!endsWith(name, std::strlen(name), "-journal")) return SQLITE_IOERR_DELETE;
    return realVfs->xDelete(realVfs, name, syncDir);
  }
  const std::string super = superJournalHere(mapped);
  if (super.empty()) return SQLITE_IOERR_DELETE;
  if (!(syncDir & 1) && memberStillToPlayBack(super)) return SQLITE_OK;
  const int rc = realVfs->xDelete(realVfs, super.c_str(), 0);
  if (rc != SQLITE_OK) return rc;
  forgetSuperJournal(super);
  // A unit's commit point is its super-journal's removal, which SQLite asks with the folder's
  // sync (a failed commit and a playback remove it without): gone, the unit is its files', even
  // when the folder's sync after it fails.
  if (!(syncDir & 1)) return SQLITE_OK;
  ++commitPoints;
  const int error = syncFolderAskingAgain(super);
  if (error) owesFolderSync(super);
  errno = error;
  return error ? SQLITE_IOERR_DIR_FSYNC : SQLITE_OK;
}

int vAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  // SQLite asks after no other file of the engine's than its journals and super-journals: the
  // files are never in WAL mode, and the journals of scratch databases are never hot (a scratch
  // database is made afresh). Any other name was read out of a journal or a super-journal, and is
  // absent. A journal listed in a super-journal is the one of that name beside the journal that
  // led to it.
  std::string mapped = mapName(name);
  const bool super = isSuperJournal(mapped);
  if (super) mapped = superJournalHere(mapped);
  else if (supersBeingRead > 0 && !mapped.empty()) mapped = childHere(mapped);
  if (mapped.empty()) {
    *out = 0;
    return SQLITE_OK;
  }
  if (flags == SQLITE_ACCESS_EXISTS) {
    struct stat st;
    const bool found = isScratch(mapped.c_str()) ? !scratchBytes(mapped).empty() : ::stat(mapped.c_str(), &st) == 0;
    if (!found && !isScratch(mapped.c_str()) && errno != ENOENT) return SQLITE_IOERR_ACCESS; // not known absent
    // An empty super-journal exists too (the default VFS says it does not): SQLite syncs one whole
    // before any journal names it, so one emptied since is damage the playback refuses, never a
    // unit that is over. An empty journal is never hot: saying so spares SQLite opening the ".ISF"
    // at the start of every read, which it would otherwise do because the journal always exists.
    *out = found && (super || isScratch(mapped.c_str()) || st.st_size > 0);
    return SQLITE_OK;
  }
  return realVfs->xAccess(realVfs, mapped.c_str(), flags, out);
}

// A file without a name in any folder (a scan's copy of a file) is opened through its
// descriptor's path in /proc, which names it only as a link: its full path is that path (resolved
// it would name nothing), and the system's VFS follows it there, where it follows no other link.
constexpr char kDescriptorPaths[] = "/proc/self/fd/";
bool descriptorPath(const char* name) { return std::strncmp(name, kDescriptorPaths, sizeof kDescriptorPaths - 1) == 0; }

sqlite3_syscall_ptr systemOpen = nullptr;
int openFollowingDescriptorPaths(const char* name, int flags, int mode) {
  const bool toWrite = (flags & O_ACCMODE) != O_RDONLY;
  if (const int error = injectedDiskFault(toWrite ? DiskCall::OpenToWrite : DiskCall::OpenToRead, name)) {
    if (toWrite) lastRefusedWriteOpening = error;
    errno = error;
    return -1;
  }
  if (descriptorPath(name)) flags &= ~O_NOFOLLOW;
  const int fd = reinterpret_cast<int (*)(const char*, int, int)>(systemOpen)(name, flags, mode);
  if (fd < 0 && toWrite) lastRefusedWriteOpening = errno;
  return fd;
}

int vGetLastError(sqlite3_vfs*, int n, char* out) {
  if (const int error = std::exchange(failedCallError, 0)) return error;
  return realVfs->xGetLastError(realVfs, n, out);
}

int vFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  if (!descriptorPath(name) && !isScratch(name)) return realVfs->xFullPathname(realVfs, name, n, out);
  if (int(std::strlen(name)) >= n) return SQLITE_CANTOPEN;
  std::strcpy(out, name);
  return SQLITE_OK;
}

} // namespace

uint64_t commitPointsPassed() { return commitPoints; }

bool unlockOwedBy(sqlite3* db) {
  sqlite3_file* const file = openFileOf(db, "main");
  return file && file->pMethods == &shimMethods && shim(file)->unlockOwed;
}

int takeFailedCallError() { return std::exchange(failedCallError, 0); }

int refusedWriteOpening() { return lastRefusedWriteOpening; }
void forgetRefusedWriteOpening() { lastRefusedWriteOpening = 0; }

void settleOwnSuperJournals() {
  std::lock_guard<std::mutex> lock(superJournalsMutex);
  std::vector<std::string> kept;
  for (const std::string& super : superJournals) {
    int error = 0;
    const std::vector<std::string> members = superJournalMembers(super, error);
    if (error == ENOENT) continue; // SQLite removed it: the commit went through or was resolved
    // One that cannot be read, or that lists a journal that cannot be looked at, may be needed.
    const bool referenced = error || std::any_of(members.begin(), members.end(), [](const std::string& member) {
      const std::string child = mapName(member.c_str());
      struct stat journal;
      return !child.empty() && (::stat(child.c_str(), &journal) == 0 ? journal.st_size > 0 : errno != ENOENT);
    });
    if (referenced || std::remove(super.c_str()) != 0) kept.push_back(super);
  }
  superJournals = std::move(kept);
}

uint32_t bigEndian32(const unsigned char* b) {
  return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

namespace {

// Whether a journal would be rolled back through the super-journal named `superName` (as SQLite
// names it, file name only): it holds a finished header (a journal whose first byte is still zero
// was never synced, so its database was never touched and SQLite passes it over) and, at its end,
// the name of that super-journal.
bool journalNeedsSuper(const std::string& isf, const std::string& superName) {
  const ReadOnlyFd journal(isf);
  char first = 0;
  // One that cannot be read may need it: it is kept.
  if (journal.fd < 0 || (journal.size > 0 && !journal.reader()(&first, 1, 0))) return journal.fd >= 0 || journal.error != ENOENT;
  if (first == 0) return false;
  const auto name = superJournalNameAtEnd(journal.reader(), journal.size);
  return name && fileNameOf(name->name) == superName;
}

// A connection to a data file that never waits; null when it cannot be opened.
sqlite3* openQuiet(const std::string& isd) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(isd.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, kVfsName) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  return db;
}

// Reads the schema, which rolls back a hot journal; false when the file is busy or unreadable.
bool vfsReadSchema(sqlite3* db) {
  return db && sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
}

void settleSuperJournal(const std::string& super) {
  const size_t mark = super.rfind(".ISU-");
  const std::string owner = super.substr(0, mark) + ".ISD";
  const std::string superName = fileNameOf(owner) + "-mj" + super.substr(mark + 5);
  // The unit that wrote it holds the write lock of its first file from before the super-journal
  // exists until after it is gone: while somebody holds that lock, the commit may be under way.
  sqlite3* ownerDb = nullptr;
  if (fileExists(owner)) {
    ownerDb = openQuiet(owner);
    if (!ownerDb || sqlite3_exec(ownerDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_close_v2(ownerDb);
      return;
    }
  }
  // Every journal of the folder that names it is rolled back now, through the super-journal; then
  // nothing needs it. The members are the journals found in its folder by the name they give it,
  // not those its list names (the list may have been written in another folder, or be damaged:
  // a member it does not list is refused, and keeps the super-journal).
  bool needed = false;
  for (const std::string& isf :
       filesIn(folderOf(super), [](const char* name) { return endsWith(name, std::strlen(name), ".ISF"); })) {
    const std::string isd = isf.substr(0, isf.size() - 4) + ".ISD";
    // A member whose name a kill cut short is played back through the super-journal too, which
    // it cannot name (nameCutShort).
    int error = 0;
    const auto member = [&] {
      return journalNeedsSuper(isf, superName) || (nameCutShort(isf) && listsJournal(super, isf, error));
    };
    if (member() && isd != owner) {
      sqlite3* db = openQuiet(isd);
      vfsReadSchema(db);
      sqlite3_close_v2(db);
    }
    needed = needed || member();
  }
  // A removal the disk did not confirm may come back after a power cut: the super-journal is then
  // settled again at the next opening, as one no journal needs.
  if (!needed && std::remove(super.c_str()) == 0 && !syncFolderOf(super))
    engineLog.get()("Motore dei dati: la rimozione del giornale " + super + " non è confermata dal disco.");
  if (ownerDb) sqlite3_exec(ownerDb, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(ownerDb);
}

} // namespace

ReadFailures readFailuresOf(sqlite3* db, const char* schema) {
  sqlite3_file* const file = openFileOf(db, schema);
  if (!file || file->pMethods != &shimMethods) return {};
  const ShimFile* s = shim(file);
  return {s->readsRefused, s->lastReadError};
}

void settleAbandonedSuperJournals(const std::string& isd) {
  for (const std::string& super : superJournalsIn(folderOf(isd))) settleSuperJournal(super);
}

namespace {

// Page memory for the caches of every connection, kept for the life of the process. Each handle
// is a connection with a cache of its own, freed when the handle closes; from the general heap
// that memory goes back to the system at the close, and a report that opens a file and reads it
// through faults every page of it in again, which costs more than reading the file. From this
// pool a closing connection hands its pages back and the next one reads into memory already in
// place. A cache that outgrows the pool takes the rest from the heap as before.
void keepPageMemory() {
  constexpr int kPoolPages = 4096; // the pages of a 16 MB file
  constexpr int kPageSize = 4096;  // the files' page size
  int header = 0;
  if (sqlite3_config(SQLITE_CONFIG_PCACHE_HDRSZ, &header) != SQLITE_OK) return;
  const int slot = (kPageSize + header + 7) / 8 * 8;
  // Never freed: connections still open when the process ends give their pages back to it.
  auto* pool = new (std::nothrow) unsigned char[size_t(slot) * kPoolPages];
  if (pool && sqlite3_config(SQLITE_CONFIG_PAGECACHE, pool, slot, kPoolPages) != SQLITE_OK) delete[] pool;
}

void registerShim() {
  keepPageMemory();
  sqlite3_initialize();
  realVfs = sqlite3_vfs_find(nullptr);
  if (realVfs->iVersion >= 3 && (systemOpen = realVfs->xGetSystemCall(realVfs, "open")))
    realVfs->xSetSystemCall(realVfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(openFollowingDescriptorPaths));
  // The system's VFS answers the calls the shim leaves to it (loading, randomness, time, errors).
  shimVfs = *realVfs;
  shimVfs.iVersion = 2;
  shimVfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + realVfs->szOsFile;
  shimVfs.pNext = nullptr;
  shimVfs.zName = kVfsName;
  shimVfs.xOpen = vOpen;
  shimVfs.xDelete = vDelete;
  shimVfs.xAccess = vAccess;
  shimVfs.xFullPathname = vFullPathname;
  shimVfs.xGetLastError = vGetLastError;
  sqlite3_vfs_register(&shimVfs, 0);
}

// The shim registered with SQLite, once.
void registered() {
  static std::once_flag once;
  std::call_once(once, registerShim);
}

} // namespace

void checkJournalWriting() {
  registered();
  journalsSealed = journalWritingSeen(kVfsName, [](sqlite3* db) { return pragmas(db); });
  unsealedReason.clear();
  if (!journalsSealed) {
    unsealedReason = "Motore dei dati: SQLite " + std::string(sqlite3_libversion()) +
                     " non scrive i giornali come il motore presuppone (o la prova non si è potuta fare): i giornali "
                     "non sono sigillati e sono letti come quelli delle versioni precedenti.";
    if (engineLog) engineLog.get()(unsealedReason);
  }
}

bool journalsAreSealed() { return journalsSealed; }

std::function<void(const std::string&)> setEngineLog(std::function<void(const std::string&)> log) {
  return engineLog.set(std::move(log));
}

const char* vfsName() {
  registered();
  // The check opens its scratch file through the shim by its name, never through this function.
  // The SQLite this program was built against, whose writing its tests watched, needs no check.
  static std::once_flag checked;
  std::call_once(checked, [] {
    if (std::strcmp(sqlite3_sourceid(), SQLITE_SOURCE_ID) == 0) journalsSealed = true;
    else checkJournalWriting();
  });
  return kVfsName;
}

} // namespace detail

std::string journalsUnsealedReason() {
  detail::vfsName();
  return detail::unsealedReason;
}

} // namespace isam
