// Page checksums of the data files: the sum every page carries in its last eight bytes, the check
// of every page of a file, and the one-time conversion of a file made before pages carried them.
// The sums are written and checked in the VFS shim (vfs.cpp); SQLite itself only keeps those
// bytes out of its pages once the file's header reserves them.
#include "isam/internal.h"
#include "isam/file_check.h"

#include <algorithm>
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
bool checksumsOn = true;
SumKind newFilesKind = SumKind::Place;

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

// M to the power n: what n steps do to the sums carried into them.
Step stepsOf(size_t n) {
  Step result{1, 0, 0, 1}, m{1, 1, 1, 2};
  for (; n; n >>= 1) {
    if (n & 1) result = result * m;
    m = m * m;
  }
  return result;
}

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

void pageSum(const unsigned char* page, size_t size, uint32_t pageNumber, unsigned char out[kChecksumBytes]) {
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

void setPageChecksums(bool on, SumKind kind) {
  checksumsOn = on;
  newFilesKind = kind;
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

uint32_t headerPageSize(const unsigned char* header) {
  if (std::memcmp(header, "SQLite format 3", 16) != 0) return 0;
  const uint32_t size = uint32_t(header[16]) << 8 | header[17];
  if (size == 1) return 65536;
  return size >= 512 && size <= 32768 && (size & (size - 1)) == 0 ? size : 0;
}

FirstPage firstPageSays(const unsigned char* page, size_t size) {
  // The program writes a reserve of 0 (files made before sums), 8 (the first kind of sums) or 12
  // (the second), nothing else: any other is a changed byte, and SQLite would keep whatever
  // reserve it reads, unchecked for ever.
  const SumKind kind = kindOfReserve(page[20]);
  if (kind == SumKind::Content || kind == SumKind::Place) return {!holdsAs(kind, page, size, 1), kind};
  if (kind == SumKind::Either || size < 100) return {true, SumKind::Either};
  // A reserve of 0 is a file without sums, unless the page holds its sum once byte 20 reads as
  // a reserve of sums: then it is a summed file whose header lost a bit or two, and converting
  // it would stamp fresh sums over any other damage. (The chance of a page without sums ending
  // in its own sum is nil.)
  thread_local std::vector<unsigned char> asSummed;
  asSummed.assign(page, page + size);
  for (const SumKind summed : {SumKind::Content, SumKind::Place}) {
    asSummed[20] = static_cast<unsigned char>(reserveOf(summed));
    if (holdsAs(summed, asSummed.data(), size, 1) || holdsAs(summed, page, size, 1)) return {true, summed};
  }
  return {false, SumKind::None};
}

bool reserveChecksumBytes(sqlite3* db) {
  if (!checksumsOn) return true;
  int bytes = reserveOf(newFilesKind);
  int kind = int(newFilesKind);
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

bool sumsOfTheNewKind(sqlite3* db) { return !checksumsOn || sumKindOf(db) >= newFilesKind; }

bool addPageChecksums(const std::string& isd) {
  if (!checksumsOn) return false;
  sqlite3* db = nullptr;
  bool done = false;
  if (sqlite3_open_v2(isd.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, vfsName()) == SQLITE_OK &&
      !sqlite3_db_readonly(db, "main")) {
    sqlite3_extended_result_codes(db, 1);
    registerEngineSql(db);
    // Never waits: a file somebody is using gains its sums at a later opening.
    const bool ready = pragmas(db) && sqlite3_busy_timeout(db, 0) == SQLITE_OK &&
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
      int bytes = reserveOf(newFilesKind);
      int kind = int(newFilesKind);
      done = sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &bytes) == SQLITE_OK &&
             sqlite3_file_control(db, "main", kFcntlSumEveryPage, &kind) == SQLITE_OK &&
             sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
  }
  sqlite3_close_v2(db);
  return done;
}

bool markJournalHeader(unsigned char* header, size_t size) {
  // SQLite writes the first header whole (a sector at least) before the magic number, which it
  // writes alone once the journal is synced; nothing else of at least 32 bytes starts at 0.
  if (size < 32) return false;
  std::memcpy(header + 28, kJournalMark, 4);
  return true;
}

namespace {

constexpr uint32_t kMaxSectorSize = 65536;

bool powerOfTwo(uint32_t v, uint32_t low, uint32_t high) { return v >= low && v <= high && !(v & (v - 1)); }

// SQLite's own sum of a journal record: the header's nonce plus a byte every 200 of the page.
uint32_t playbackSum(uint32_t nonce, const unsigned char* page, uint32_t pageSize) {
  for (int64_t i = int64_t(pageSize) - 200; i > 0; i -= 200) nonce += page[i];
  return nonce;
}

// The page count a first page's header gives, when SQLite would believe it (its change counters
// agree) and the page is whole; 0 otherwise.
uint32_t believedCount(const unsigned char* page, uint32_t pageSize) {
  if (headerPageSize(page) != pageSize || bigEndian32(page + 92) != bigEndian32(page + 24)) return 0;
  return firstPageSays(page, pageSize).damaged ? 0 : bigEndian32(page + 28);
}

} // namespace

std::vector<uint32_t> HotJournal::damagedPages() const {
  std::vector<uint32_t> out = failing;
  if (!playable) {
    for (const JournalCopy& c : copies) out.push_back(c.page);
    if (out.empty()) out.push_back(1);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

HotJournal readHotJournal(const JournalRead& journal, int64_t journalSize, const JournalRead& data, int64_t dataSize) {
  HotJournal j;
  unsigned char h[32];
  // SQLite passes over a journal whose first byte is still zero: it was never synced, so the
  // file was never written under it.
  if (journalSize < int64_t(sizeof h) || !journal(h, sizeof h, 0) || h[0] == 0) return j;
  j.hot = true;
  const bool marked = std::memcmp(h + 28, kJournalMark, 4) == 0;
  const bool magic = std::memcmp(h, kJournalHeaderMagic, 8) == 0;
  const uint32_t claimedSector = bigEndian32(h + 20), claimedPageSize = bigEndian32(h + 24);
  const uint32_t claimedPagesBefore = bigEndian32(h + 16);

  // What the journal holds is read from the journal itself and the data file, never from the
  // numbers of its header: the page size is the data file's (which no transaction changes), and
  // the first copy begins at the first sector boundary, the header's tail being zeros up to it
  // (a page number's first byte is zero below 2^24 pages, so the first byte that is not lies
  // within four bytes of the boundary).
  unsigned char dataHeader[100];
  const uint32_t dataPageSize =
      dataSize >= int64_t(sizeof dataHeader) && data(dataHeader, sizeof dataHeader, 0) ? headerPageSize(dataHeader) : 0;
  j.pageSize = dataPageSize ? dataPageSize : powerOfTwo(claimedPageSize, 512, 65536) ? claimedPageSize : 0;
  const bool dataSecondKind = dataPageSize && kindOfReserve(dataHeader[20]) == SumKind::Place;
  std::vector<unsigned char> tail(size_t(std::min<int64_t>(journalSize, kMaxSectorSize + 8) - 32));
  uint32_t sector = 0;
  if (!tail.empty() && journal(tail.data(), int(tail.size()), 32)) {
    const auto first = std::find_if(tail.begin(), tail.end(), [](unsigned char c) { return c != 0; });
    if (first != tail.end()) sector = std::bit_floor(uint32_t(32 + (first - tail.begin())));
  } else if (!tail.empty()) {
    j.playable = false;
  }
  if (sector > kMaxSectorSize) sector = 0;

  // The copies, found as SQLite finds them: a header at each sector boundary after the last
  // record, each followed by its records (page number, page, SQLite's own sum), ended by a page
  // number of 0, the page a super-journal's name is written as, or the next header. Every step is
  // bounded by the journal's size.
  bool headersAgree = magic && claimedPageSize == j.pageSize && claimedSector == sector;
  std::vector<unsigned char> page(j.pageSize);
  if (j.pageSize && sector && magic) {
    const int64_t recordSize = int64_t(j.pageSize) + 8;
    const uint32_t superPage = 0x40000000u / j.pageSize + 1;
    for (int64_t header = 0; header + sector <= journalSize;) {
      unsigned char hh[16];
      if (!journal(hh, sizeof hh, header) || std::memcmp(hh, kJournalHeaderMagic, 8) != 0) break;
      const uint32_t nonce = bigEndian32(hh + 12);
      uint32_t records = 0;
      int64_t at = header + sector;
      for (; at + recordSize <= journalSize; at += recordSize) {
        unsigned char number[8];
        if (!journal(number, 8, at)) {
          j.playable = false;
          break;
        }
        const uint32_t n = bigEndian32(number);
        if (n == 0 || n == superPage || (at % sector == 0 && std::memcmp(number, kJournalHeaderMagic, 8) == 0)) break;
        unsigned char sum[4];
        if (!journal(page.data(), int(j.pageSize), at + 4) || !journal(sum, 4, at + 4 + j.pageSize) ||
            playbackSum(nonce, page.data(), j.pageSize) != bigEndian32(sum))
          headersAgree = false; // SQLite would stop its playback here
        j.copies.push_back({n, at + 4});
        ++records;
      }
      // A header SQLite synced counts its records exactly (this engine's files never sit on a
      // device that appends safely, where it would write 0xFFFFFFFF).
      if (bigEndian32(hh + 8) != records) headersAgree = false;
      header = (at - 1) / sector * sector + sector;
    }
  } else if (j.pageSize && !sector && magic) {
    // Nothing but the header: its numbers must still be ones SQLite takes.
    headersAgree = claimedPageSize == j.pageSize && powerOfTwo(claimedSector, 32, kMaxSectorSize);
  }

  // The kind of sums the copies carry: their first page's says (a transaction that reaches the
  // file nearly always changes the first page), or else the first copy's.
  const auto copyOf = [&](uint32_t number) {
    return std::find_if(j.copies.begin(), j.copies.end(), [&](const JournalCopy& c) { return c.page == number; });
  };
  const auto holds = [&](SumKind kind, const JournalCopy& c) {
    return journal(page.data(), int(j.pageSize), c.at) && holdsAs(kind, page.data(), j.pageSize, c.page);
  };
  SumKind kind = SumKind::None;
  bool firstCopyDamaged = false;
  const auto firstCopy = copyOf(1);
  if (firstCopy != j.copies.end()) {
    const FirstPage says = journal(page.data(), int(j.pageSize), firstCopy->at) ? firstPageSays(page.data(), j.pageSize)
                                                                               : FirstPage{true, SumKind::Either};
    firstCopyDamaged = says.damaged;
    kind = says.kind;
  } else if (!j.copies.empty()) {
    for (const SumKind summed : {SumKind::Content, SumKind::Place})
      if (holds(summed, j.copies.front())) kind = summed;
  }
  // The mark tells the journals of this version from those of earlier ones, whose copies' sums
  // were not always true; none of those was ever written beside a file of the second kind, so
  // such a journal is checked whatever its mark says.
  j.checked = marked || dataSecondKind || kind == SumKind::Place;
  if (!j.checked) {
    j.playable = true;
    return j;
  }
  if (firstCopyDamaged) j.failing.push_back(1);
  for (const JournalCopy& c : j.copies)
    if (c.page != 1 && !holds(kind, c)) j.failing.push_back(c.page);

  // The pages the file had when the transaction began, bounded by the journal and the data file:
  // no copy is of a page past them (pages the transaction added are not journalled); pages past
  // the file's present end have each their copy (a shrinking journals what it cuts off); and
  // pages past the count the transaction's first page gave are copied or are leftovers past that
  // count, which carry no sum of the second kind.
  const uint32_t pagesBefore = claimedPagesBefore;
  const uint64_t dataPages = j.pageSize ? (uint64_t(std::max<int64_t>(dataSize, 0)) + j.pageSize - 1) / j.pageSize : 0;
  uint32_t original = 0; // the count of the transaction's first page, when it can be believed
  bool leftoversPossible = false; // that page is of a converted file, which a killed conversion may have left longer
  if (j.pageSize) {
    const bool read = firstCopy != j.copies.end() ? journal(page.data(), int(j.pageSize), firstCopy->at)
                                                  : dataSize >= int64_t(j.pageSize) && data(page.data(), int(j.pageSize), 0);
    if (read && !(firstCopy == j.copies.end() && pagesBefore == 0)) {
      original = believedCount(page.data(), j.pageSize);
      leftoversPossible = kindOfReserve(page[20]) == SumKind::Place;
    }
  }
  std::vector<uint32_t> copied;
  for (const JournalCopy& c : j.copies) copied.push_back(c.page);
  std::sort(copied.begin(), copied.end());
  const bool duplicates = std::adjacent_find(copied.begin(), copied.end()) != copied.end();
  copied.erase(std::unique(copied.begin(), copied.end()), copied.end());
  const auto isCopied = [&](uint32_t n) { return std::binary_search(copied.begin(), copied.end(), n); };
  bool bounded = !duplicates && j.pageSize && (copied.empty() || copied.back() <= pagesBefore);
  if (bounded && pagesBefore > dataPages) {
    const auto past = std::upper_bound(copied.begin(), copied.end(), uint32_t(dataPages));
    bounded = uint64_t(copied.end() - past) == pagesBefore - dataPages;
  } else if (bounded && original) {
    bounded = pagesBefore >= original;
    for (uint32_t n = original + 1; bounded && n <= pagesBefore; ++n) {
      if (isCopied(n)) continue;
      bounded = leftoversPossible;
      if (!bounded) break;
      std::fill(page.begin(), page.end(), 0);
      data(page.data(), int(std::min<int64_t>(j.pageSize, dataSize - int64_t(n - 1) * j.pageSize)), int64_t(n - 1) * j.pageSize);
      bounded = !holdsAs(SumKind::Place, page.data(), j.pageSize, n);
    }
  }
  j.playable = j.playable && headersAgree && bounded;
  j.pagesBefore = bounded ? pagesBefore : original;
  return j;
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

uint64_t nextData(int fd, uint64_t offset, uint64_t end) {
  const off_t data = ::lseek(fd, off_t(offset), SEEK_DATA);
  if (data < 0) return errno == ENXIO ? end : offset;
  return std::max(offset, uint64_t(data));
}

namespace {

// A file opened to be read only, closed with it.
struct ReadOnlyFd {
  int fd;
  int64_t size = 0;
  explicit ReadOnlyFd(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat st;
    if (fd >= 0 && ::fstat(fd, &st) == 0) size = int64_t(st.st_size);
  }
  ~ReadOnlyFd() {
    if (fd >= 0) ::close(fd);
  }
  ReadOnlyFd(const ReadOnlyFd&) = delete;
  ReadOnlyFd& operator=(const ReadOnlyFd&) = delete;
  JournalRead reader() const {
    return [fd = fd](void* into, int n, int64_t at) { return n >= 0 && ::pread(fd, into, size_t(n), off_t(at)) == ssize_t(n); };
  }
};

} // namespace

std::vector<uint32_t> journalDamage(const JournalRead& journal, int64_t journalSize, const std::string& isd) {
  const ReadOnlyFd data(isd);
  return readHotJournal(journal, journalSize, data.reader(), data.fd >= 0 ? data.size : 0).damagedPages();
}

HotJournal hotJournalBeside(const std::string& isd) {
  if (isd.size() < 4 || isd.compare(isd.size() - 4, 4, ".ISD") != 0) return {};
  const ReadOnlyFd journal(isd.substr(0, isd.size() - 4) + ".ISF");
  if (journal.fd < 0 || journal.size == 0) return {};
  const ReadOnlyFd data(isd);
  return readHotJournal(journal.reader(), journal.size, data.reader(), data.fd >= 0 ? data.size : 0);
}

namespace {

// The pages the journal of `schema` on `db` shows damaged (by its disk name).
std::vector<uint32_t> journalDamageOf(sqlite3* db, const char* schema) {
  const char* isd = sqlite3_db_filename(db, schema);
  return isd ? hotJournalBeside(isd).damagedPages() : std::vector<uint32_t>{};
}

// The pages a summed file's header counts, when they are fewer than the file holds: none (0)
// unless the first page's sum holds and the header's change counters agree, as SQLite believes
// the count then.
uint32_t countShortOfFile(sqlite3_file* file, uint32_t& pageSize) {
  unsigned char header[100];
  sqlite3_int64 size = 0;
  if (file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK || file->pMethods->xFileSize(file, &size) != SQLITE_OK)
    return 0;
  pageSize = headerPageSize(header);
  const uint32_t count = bigEndian32(header + 28);
  const SumKind kind = pageSize ? kindOfReserve(header[20]) : SumKind::None;
  if (kind == SumKind::None || kind == SumKind::Either || bigEndian32(header + 92) != bigEndian32(header + 24) || !count ||
      uint64_t(size) <= uint64_t(count) * pageSize)
    return 0;
  std::vector<unsigned char> page(pageSize);
  return file->pMethods->xRead(file, page.data(), int(pageSize), 0) == SQLITE_OK ? count : 0;
}

} // namespace

bool cutPagesPastCount(sqlite3* db) {
  sqlite3_file* file = nullptr;
  uint32_t pageSize = 0;
  // Nearly every opening ends here, at a look at the header without a lock.
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods ||
      !countShortOfFile(file, pageSize))
    return false;
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  // Looked at again under the write lock; cut only when no page past the count carries its sum:
  // the leftovers of a conversion are pages of the old file. A summed one would mean the count
  // itself is wrong, and the rebuild wants every page there is.
  bool cut = false;
  if (const uint32_t count = countShortOfFile(file, pageSize)) {
    sqlite3_int64 size = 0;
    cut = file->pMethods->xFileSize(file, &size) == SQLITE_OK;
    std::vector<unsigned char> page(pageSize);
    // Only pages that hold data are read: a tail of zeros, however long, costs what its holes do.
    const char* name = sqlite3_db_filename(db, "main");
    const ReadOnlyFd extents(name ? name : "");
    for (sqlite3_int64 at = sqlite3_int64(count) * pageSize; cut && at + pageSize <= size; at += pageSize) {
      if (extents.fd >= 0) at = sqlite3_int64(nextData(extents.fd, uint64_t(at), uint64_t(size)) / pageSize * pageSize);
      if (at + pageSize > size) break;
      cut = file->pMethods->xRead(file, page.data(), int(pageSize), at) == SQLITE_IOERR_DATA;
    }
    cut = cut && file->pMethods->xTruncate(file, sqlite3_int64(count) * pageSize) == SQLITE_OK &&
          file->pMethods->xSync(file, SQLITE_SYNC_FULL) == SQLITE_OK;
  }
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return cut;
}

int16_t pagesFailingChecksum(sqlite3* db, const char* schema, std::vector<uint32_t>& failing) {
  failing.clear();
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, schema, SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
    return IoError;
  // A hot journal is rolled back first (when it can be: what stops it shows in the pages), and
  // the pages are read under a shared lock so that no commit changes them meanwhile: inside a
  // transaction its own read holds one; outside, the lock is taken on the file directly (the
  // connection holds none between statements).
  const std::string settle = std::string("SELECT count(*) FROM \"") + schema + "\".sqlite_master";
  const int settled = sqlite3_exec(db, settle.c_str(), nullptr, nullptr, nullptr);
  // The copies a crash left in the journal are checked as its playback checks them.
  const std::vector<uint32_t> inJournal = journalDamageOf(db, schema);
  if (settled == SQLITE_READONLY_ROLLBACK) {
    // A connection that only reads cannot roll the journal back, and the file's pages are half
    // of a transaction until then: what it can tell is the journal's damage.
    failing = inJournal;
    std::sort(failing.begin(), failing.end());
    return failing.empty() ? statusFromSqlite(db, settled) : int16_t(Ok);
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
    // The header's page count is believed only from a first page whose sum holds, while the
    // header's two change counters agree (as SQLite believes it then).
    const uint32_t declared =
        firstHolds && (kindOfReserve(page[20]) == SumKind::Content || kindOfReserve(page[20]) == SumKind::Place) &&
                bigEndian32(page.data() + 92) == bigEndian32(page.data() + 24)
            ? bigEndian32(page.data() + 28)
            : 0;
    // Pages past the count are no part of the file: a shrinking killed between its commit and
    // cutting the file leaves them, and the next writable opening cuts them (cutPagesPastCount).
    const uint32_t checked = declared && declared < inFile ? declared : inFile;
    for (uint32_t n = 2; n <= checked; ++n)
      if (file->pMethods->xRead(file, page.data(), int(pageSize), sqlite3_int64(n - 1) * pageSize) != SQLITE_OK)
        failing.push_back(n);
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
  const auto* h = reinterpret_cast<const unsigned char*>(header);
  if (size < 100 || !detail::headerPageSize(h)) return std::nullopt;
  return DeclaredPages{detail::headerPageSize(h), detail::bigEndian32(h + 28), detail::bigEndian32(h + 36)};
}

bool journalWaiting(const std::string& path) { return detail::hotJournalBeside(detail::diskNames(path).isd).hot; }

int16_t pagesFailingChecksum(int32_t handle, std::vector<uint32_t>& failing) {
  failing.clear();
  detail::HandleParts parts;
  if (!detail::handleParts(handle, parts)) return BadHandle;
  return detail::pagesFailingChecksum(parts.db, parts.schema.c_str(), failing);
}

int16_t pagesFailingChecksum(const std::string& path, std::vector<uint32_t>& failing) {
  failing.clear();
  const detail::DiskNames n = detail::diskNamesFromIsd(path);
  if (!detail::fileExists(n.isd)) return FileMissing;
  // Read only: the check never writes the file, not even to roll back a journal.
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(n.isd.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, detail::vfsName());
  int16_t st = rc == SQLITE_OK ? int16_t(Ok) : detail::statusFromSqlite(db, rc);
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
