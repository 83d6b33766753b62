// Page checksums of the data files: the sum every page carries in its last eight bytes, the check
// of every page of a file, and the one-time conversion of a file made before pages carried them.
// The sums are written and checked in the VFS shim (vfs.cpp); SQLite itself only keeps those
// bytes out of its pages once the file's header reserves them.
#include "isam/internal.h"
#include "isam/file_check.h"
#include "platform/seam.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <bit>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace isam {
namespace detail {

namespace {

static_assert(std::endian::native == std::endian::little, "page sums are stored as little-endian words");

// A seam read by the engine's calls only (one thread at a time, isam.h); the sums' own caches
// below are per thread, as the shim runs on whichever thread uses a connection.
zenfo::Seam<bool> checksumsOn{true};
zenfo::Seam<SumKind> newFilesKind{SumKind::Place};

// Two running sums over the page's 32-bit words, each folding in the other, as SQLite's own
// journal sums do: a changed, moved or missing word changes both. They start from non-zero
// values so that a page of zeros does not carry its own sum.
//
// Every page a scan reads is summed, so the sum must not cost a scan much. Taken word pair by
// word pair, each step waits for the one before it. But a step is linear in the two sums
// (modulo 2^32): (a, b) becomes M (a, b) + (w0, w0 + w1) with M = [[1, 1], [1, 2]]. The page is
// therefore summed as four stretches side by side, each from zero, and the four results are
// joined by powers of M: the same sum the one-by-one loop gives, bit for bit, which the files
// already written depend on.
constexpr uint32_t kStartA = 0x5a454e46, kStartB = 0x4f495341;

struct Sums {
  uint32_t a = 0, b = 0;
};

// A 2x2 matrix modulo 2^32, rows (p, q) and (r, s).
struct Step {
  uint32_t p, q, r, s;
  Step operator*(const Step& o) const {
    return {p * o.p + q * o.r, p * o.q + q * o.s, r * o.p + s * o.r, r * o.q + s * o.s};
  }
  Sums operator()(Sums v) const { return {p * v.a + q * v.b, r * v.a + s * v.b}; }
};

// M to the power n: what n steps do to the sums carried into them; and M's inverse to it, which
// takes them back.
Step powerOf(Step m, size_t n) {
  Step result{1, 0, 0, 1};
  for (; n; n >>= 1) {
    if (n & 1) result = result * m;
    m = m * m;
  }
  return result;
}
Step stepsOf(size_t n) { return powerOf({1, 1, 1, 2}, n); }
Step stepsBackOf(size_t n) { return powerOf({2, uint32_t(-1), uint32_t(-1), 1}, n); }

inline void sumStep(Sums& v, const unsigned char* at) {
  uint32_t w[2];
  std::memcpy(w, at, sizeof w);
  v.a += w[0] + v.b;
  v.b += w[1] + v.a;
}

// The joining powers for one page size, worked out once: nearly every page of a run is the same
// size.
struct Joins {
  size_t steps = SIZE_MAX;
  Step whole{}, afterFirst{}, afterSecond{}, afterThird{};
};

// The sums a page's summing starts from: fixed for the first kind (page number 0); for the
// second, moved by the page's number, so that a page read at another place than its own fails.
// (The step matrix is invertible, so different starting points give different sums.)
Sums startOf(uint32_t pageNumber) { return {kStartA ^ (pageNumber * 0x9e3779b9u), kStartB + pageNumber}; }

thread_local uint64_t pagesSummed = 0;

void pageSum(const unsigned char* page, size_t size, uint32_t pageNumber, unsigned char out[kChecksumBytes]) {
  ++pagesSummed;
  const size_t steps = size / 8;
  const size_t stretch = steps / 4;
  thread_local Joins joins;
  if (joins.steps != steps) {
    joins = {steps, stepsOf(steps), stepsOf(steps - stretch), stepsOf(steps - 2 * stretch),
             stepsOf(steps - 3 * stretch)};
  }
  Sums s0, s1, s2, s3;
  const unsigned char* p0 = page;
  const unsigned char* p1 = page + 8 * stretch;
  const unsigned char* p2 = page + 16 * stretch;
  const unsigned char* p3 = page + 24 * stretch;
  for (size_t i = 0; i < stretch; ++i, p0 += 8, p1 += 8, p2 += 8, p3 += 8) {
    sumStep(s0, p0);
    sumStep(s1, p1);
    sumStep(s2, p2);
    sumStep(s3, p3);
  }
  // The last stretch takes the steps four do not divide.
  for (size_t i = 4 * stretch; i < steps; ++i, p3 += 8) sumStep(s3, p3);
  const Sums start = joins.whole(startOf(pageNumber));
  const Sums first = joins.afterFirst(s0), second = joins.afterSecond(s1), third = joins.afterThird(s2);
  const uint32_t a = start.a + first.a + second.a + third.a + s3.a;
  const uint32_t b = start.b + first.b + second.b + third.b + s3.b;
  std::memcpy(out, &a, 4);
  std::memcpy(out + 4, &b, 4);
}

} // namespace

uint64_t pagesSummedHere() { return pagesSummed; }

std::optional<uint32_t> placeOfSum(const unsigned char* page, size_t size) {
  // The sum is the part its place starts it from, carried through every step, plus the part of
  // the page's words; the second is the sum at place 0 less that place's part. What is left of
  // the sum the page carries, taken back through the steps, is where its summing started.
  const size_t steps = (size - kChecksumBytes) / 8;
  unsigned char atZero[kChecksumBytes];
  pageSum(page, size - kChecksumBytes, 0, atZero);
  Sums words, carried;
  static_assert(sizeof(Sums) == kChecksumBytes);
  std::memcpy(&words, atZero, kChecksumBytes);
  std::memcpy(&carried, page + size - kChecksumBytes, kChecksumBytes);
  const Sums zeroPart = stepsOf(steps)(startOf(0));
  const Sums start = stepsBackOf(steps)({carried.a - words.a + zeroPart.a, carried.b - words.b + zeroPart.b});
  const uint32_t place = start.b - kStartB;
  if (place == 0 || start.a != startOf(place).a) return std::nullopt;
  return place;
}

void setPageChecksums(bool on, SumKind kind) {
  checksumsOn.set(on);
  newFilesKind.set(kind);
}

void stampPageChecksum(unsigned char* page, size_t size, uint32_t pageNumber) {
  pageSum(page, size - kChecksumBytes, pageNumber, page + size - kChecksumBytes);
}

bool pageChecksumHolds(const unsigned char* page, size_t size, uint32_t pageNumber) {
  unsigned char sum[kChecksumBytes];
  pageSum(page, size - kChecksumBytes, pageNumber, sum);
  return std::memcmp(sum, page + size - kChecksumBytes, kChecksumBytes) == 0;
}

SumKind kindOfReserve(unsigned reserve) {
  switch (reserve) {
    case 0: return SumKind::None;
    case kReserveByContent: return SumKind::Content;
    case kReserveByPlace: return SumKind::Place;
    default: return SumKind::Either;
  }
}

int reserveOf(SumKind kind) {
  return kind == SumKind::Content ? kReserveByContent : kind == SumKind::None ? 0 : kReserveByPlace;
}

bool holdsAs(SumKind kind, const unsigned char* page, size_t size, uint32_t pageNumber) {
  switch (kind) {
    case SumKind::None: return true;
    case SumKind::Content: return pageChecksumHolds(page, size);
    case SumKind::Place: return pageChecksumHolds(page, size, pageNumber);
    case SumKind::Either: return pageChecksumHolds(page, size) || pageChecksumHolds(page, size, pageNumber);
  }
  return false;
}

uint32_t headerPageSize(const unsigned char* header) { return DatabaseHeader::parse(header).pageSize; }

FirstPage firstPageSays(const unsigned char* page, size_t size) {
  // The program writes a reserve of 0 (files made before sums), 8 (the first kind of sums) or 12
  // (the second), nothing else: any other is a changed byte, and SQLite would keep whatever
  // reserve it reads, unchecked for ever.
  const SumKind kind = kindOfReserve(page[DatabaseHeader::kReserveAt]);
  if (kind == SumKind::Content || kind == SumKind::Place) return {!holdsAs(kind, page, size, 1), kind};
  if (kind == SumKind::Either || size < 100) return {true, SumKind::Either};
  // A reserve of 0 is a file without sums, unless the page holds its sum once byte 20 reads as
  // a reserve of sums: then it is a summed file whose header lost a bit or two, and converting
  // it would stamp fresh sums over any other damage. (The chance of a page without sums ending
  // in its own sum is nil.)
  thread_local std::vector<unsigned char> asSummed;
  asSummed.assign(page, page + size);
  for (const SumKind summed : {SumKind::Content, SumKind::Place}) {
    asSummed[DatabaseHeader::kReserveAt] = static_cast<unsigned char>(reserveOf(summed));
    if (holdsAs(summed, asSummed.data(), size, 1) || holdsAs(summed, page, size, 1)) return {true, summed};
  }
  return {false, SumKind::None};
}

bool reserveChecksumBytes(sqlite3* db) {
  if (!checksumsOn.get()) return true;
  int bytes = reserveOf(newFilesKind.get());
  int kind = int(newFilesKind.get());
  // Summed from the first page written, whichever that is: a big copy spills pages to the file
  // before its first page.
  return sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &bytes) == SQLITE_OK &&
         sqlite3_file_control(db, "main", kFcntlSumEveryPage, &kind) == SQLITE_OK;
}

SumKind sumKindOf(sqlite3* db) {
  int bytes = -1; // asks without changing it
  return sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &bytes) == SQLITE_OK ? kindOfReserve(unsigned(bytes))
                                                                                          : SumKind::Either;
}

bool sumsOfTheNewKind(sqlite3* db) { return !checksumsOn.get() || sumKindOf(db) >= newFilesKind.get(); }

bool addPageChecksums(const std::string& isd) {
  if (!checksumsOn.get()) return false;
  sqlite3* db = nullptr;
  bool done = false;
  if (openDatabase(isd, SQLITE_OPEN_READWRITE, &db) == Ok && !sqlite3_db_readonly(db, "main")) {
    // Never waits: a file somebody is using gains its sums at a later opening.
    const bool ready = sqlite3_busy_timeout(db, 0) == SQLITE_OK &&
                       sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Converted only when every page of it is plainly without sums: a page that carries one
    // belongs to a summed file whose first page was damaged, and the copy would stamp fresh sums
    // over its damage.
    std::vector<uint32_t> failing;
    if (ready && !sumsOfTheNewKind(db) && pagesFailingChecksum(db, "main", failing) == Ok && failing.empty()) {
      // VACUUM copies the file into its new layout (the new kind's reserve) under one journalled
      // transaction: a kill leaves the journal that puts the old file back. Its pages are summed
      // the new way from the first one it writes; the shim stops when a rollback writes back the
      // old first page.
      done = reserveChecksumBytes(db) && sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
  }
  sqlite3_close_v2(db);
  return done;
}

uint64_t dataEnd(int fd, uint64_t size) {
  uint64_t end = 0;
  for (off_t at = 0;;) {
    const off_t data = ::lseek(fd, at, SEEK_DATA);
    if (data < 0) return errno == ENXIO ? end : size;
    const off_t hole = ::lseek(fd, data, SEEK_HOLE);
    if (hole < 0) return size;
    end = uint64_t(hole);
    at = hole;
  }
}

ReadOnlyFd::ReadOnlyFd(const std::string& path) : fd(openPlainFile(path, O_RDONLY)), error(fd < 0 ? errno : 0) {
  struct stat st;
  if (fd >= 0 && ::fstat(fd, &st) == 0) size = int64_t(st.st_size);
}

ReadOnlyFd::~ReadOnlyFd() {
  if (fd >= 0) ::close(fd);
}

JournalRead ReadOnlyFd::reader() const {
  return [fd = fd](void* into, int n, int64_t at) { return n >= 0 && ::pread(fd, into, size_t(n), off_t(at)) == ssize_t(n); };
}

namespace {

// The pages a summed file's header counts, when they are fewer than the file holds: none (0)
// unless the first page's sum holds and the header's change counters agree, as SQLite believes
// the count then.
uint32_t countShortOfFile(sqlite3_file* file, uint32_t& pageSize) {
  unsigned char bytes[DatabaseHeader::kSize];
  sqlite3_int64 size = 0;
  if (file->pMethods->xRead(file, bytes, sizeof bytes, 0) != SQLITE_OK || file->pMethods->xFileSize(file, &size) != SQLITE_OK)
    return 0;
  const DatabaseHeader header = DatabaseHeader::parse(bytes);
  pageSize = header.pageSize;
  const uint32_t count = header.believedPageCount();
  const SumKind kind = pageSize ? kindOfReserve(header.reserve) : SumKind::None;
  if (kind == SumKind::None || kind == SumKind::Either || !count || uint64_t(size) <= uint64_t(count) * pageSize)
    return 0;
  std::vector<unsigned char> page(pageSize);
  return file->pMethods->xRead(file, page.data(), int(pageSize), 0) == SQLITE_OK ? count : 0;
}

} // namespace

bool cutPagesPastCount(sqlite3* db) {
  uint32_t pageSize = 0;
  // Nearly every opening ends here, at a look at the header without a lock.
  sqlite3_file* const file = openFileOf(db, "main");
  if (!file || !countShortOfFile(file, pageSize)) return false;
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  // Looked at again under the write lock. SQLite never reads a page past the count it believes,
  // nor writes one past the count it commits: what lies there is what a shrinking (a conversion,
  // a compaction) killed between its commit and its cut of the file left of the file before it,
  // whatever sums those pages carry.
  const uint32_t count = countShortOfFile(file, pageSize);
  const bool cut = count && file->pMethods->xTruncate(file, sqlite3_int64(count) * pageSize) == SQLITE_OK &&
                   file->pMethods->xSync(file, SQLITE_SYNC_FULL) == SQLITE_OK;
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return cut;
}

namespace {
std::atomic<uint32_t> lockByteOffset{0x40000000};
} // namespace

uint32_t lockBytePage(uint32_t pageSize) { return pageSize ? lockByteOffset / pageSize + 1 : 0; }

void setLockByteOffset(uint32_t offset) {
  sqlite3_test_control(SQLITE_TESTCTRL_PENDING_BYTE, offset);
  lockByteOffset = offset;
}

isam::Status pagesFailingChecksum(sqlite3* db, const char* schema, std::vector<uint32_t>& failing,
                                  KeyedHash::Stream* read) {
  failing.clear();
  sqlite3_file* const file = openFileOf(db, schema);
  if (!file) return IoError;
  // A hot journal is rolled back first (when it can be: what stops it shows in the pages), and
  // the pages are read under a shared lock so that no commit changes them meanwhile: inside a
  // transaction its own read holds one; outside, the lock is taken on the file directly (the
  // connection holds none between statements).
  const std::string settle = std::string("SELECT count(*) FROM \"") + schema + "\".sqlite_master";
  const int settled = sqlite3_exec(db, settle.c_str(), nullptr, nullptr, nullptr);
  // The copies a crash left in the journal are checked as its playback checks them.
  const char* isd = sqlite3_db_filename(db, schema);
  const HotJournal journal = isd ? hotJournalBeside(isd) : HotJournal{};
  if (journal.noDescriptors) return TooManyFiles;
  const std::vector<uint32_t> inJournal = journal.damagedPages();
  if (settled == SQLITE_READONLY_ROLLBACK) {
    // A connection that only reads cannot roll the journal back, and the file's pages are half
    // of a transaction until then: what it can tell is the journal's damage.
    failing = inJournal;
    std::sort(failing.begin(), failing.end());
    return failing.empty() ? statusFromSqlite(db, settled) : isam::Status(Ok);
  }
  const bool ownLock = sqlite3_get_autocommit(db);
  if (ownLock) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int rc;
    while ((rc = file->pMethods->xLock(file, SQLITE_LOCK_SHARED)) == SQLITE_BUSY && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (rc != SQLITE_OK) return statusFromSqlite(nullptr, rc);
  }
  unsigned char header[100];
  sqlite3_int64 fileSize = 0;
  const uint32_t pageSize = file->pMethods->xRead(file, header, sizeof header, 0) == SQLITE_OK ? headerPageSize(header) : 0;
  if (file->pMethods->xFileSize(file, &fileSize) != SQLITE_OK || fileSize < 0) fileSize = 0;
  // A tail of zeros the file system keeps as a hole ends the file where its data ends: however
  // long, it costs nothing, and pages the count names in it are named as a file cut short's.
  if (const char* name = sqlite3_db_filename(db, schema); name && fileSize > 0) {
    const ReadOnlyFd extents(name);
    if (extents.fd >= 0) fileSize = sqlite3_int64(dataEnd(extents.fd, uint64_t(fileSize)));
  }
  if (!pageSize && fileSize > 0) failing.push_back(1); // no database header at all
  if (pageSize) {
    // Page numbers are 32 bits: a file holding more pages has the rest named by none.
    const uint32_t inFile = uint32_t(std::min<uint64_t>((uint64_t(fileSize) + pageSize - 1) / pageSize, UINT32_MAX));
    std::vector<unsigned char> page(pageSize);
    // The shim checks each whole page it reads; the first one tells it whether the file has sums.
    const bool firstHolds = file->pMethods->xRead(file, page.data(), int(pageSize), 0) == SQLITE_OK;
    if (!firstHolds && inFile > 0) failing.push_back(1);
    if (firstHolds && read) read->add(page.data(), pageSize);
    // The header's page count is believed only from a first page whose sum holds, while the
    // header's two change counters agree (as SQLite believes it then).
    const SumKind kind = kindOfReserve(page[DatabaseHeader::kReserveAt]);
    const uint32_t declared = firstHolds && (kind == SumKind::Content || kind == SumKind::Place)
                                  ? DatabaseHeader::parse(page.data()).believedPageCount()
                                  : 0;
    // Pages past the count are no part of the file: a shrinking killed between its commit and
    // cutting the file leaves them, and the next writable opening cuts them (cutPagesPastCount).
    const uint32_t checked = declared && declared < inFile ? declared : inFile;
    for (uint32_t n = 2; n <= checked; ++n) {
      if (n == lockBytePage(pageSize)) continue;
      if (file->pMethods->xRead(file, page.data(), int(pageSize), sqlite3_int64(n - 1) * pageSize) != SQLITE_OK)
        failing.push_back(n);
      else if (read)
        read->add(page.data(), pageSize);
    }
    // Pages the count names beyond the end of a file cut short; at most as many as the file
    // still holds, so that a wild count costs no more than the file's size to report.
    for (uint64_t n = uint64_t(inFile) + 1; n <= declared && n <= 2 * uint64_t(inFile); ++n)
      failing.push_back(uint32_t(n));
  }
  if (ownLock) file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
  failing.insert(failing.end(), inJournal.begin(), inJournal.end());
  std::sort(failing.begin(), failing.end());
  failing.erase(std::unique(failing.begin(), failing.end()), failing.end());
  return Ok;
}

} // namespace detail

std::optional<DeclaredPages> declaredPages(const char* header, size_t size) {
  if (size < detail::DatabaseHeader::kSize) return std::nullopt;
  const auto h = detail::DatabaseHeader::parse(reinterpret_cast<const unsigned char*>(header));
  if (!h.valid()) return std::nullopt;
  return DeclaredPages{h.pageSize, h.pageCount, h.freePages};
}

isam::Status pagesFailingChecksum(int32_t handle, std::vector<uint32_t>& failing) {
  failing.clear();
  detail::HandleParts parts;
  if (!detail::handleParts(handle, parts)) return BadHandle;
  return detail::pagesFailingChecksum(parts.db, parts.schema.c_str(), failing);
}

isam::Status pagesFailingChecksum(const std::string& path, std::vector<uint32_t>& failing) {
  failing.clear();
  const detail::DiskNames n = detail::diskNamesFromIsd(path);
  if (!detail::fileExists(n.isd)) return FileMissing;
  // Read only: the check never writes the file, not even to roll back a journal.
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(n.isd.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, detail::vfsName());
  isam::Status st = rc == SQLITE_OK ? isam::Status(Ok) : detail::statusFromSqlite(db, rc);
  if (st == Ok) {
    sqlite3_extended_result_codes(db, 1);
    detail::registerEngineSql(db);
    sqlite3_busy_timeout(db, 2000);
    st = detail::pagesFailingChecksum(db, "main", failing);
  }
  sqlite3_close_v2(db);
  return st;
}

} // namespace isam
