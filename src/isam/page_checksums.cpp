// Page checksums of the data files: the sum every page carries in its last eight bytes, the check
// of every page of a file, and the one-time conversion of a file made before pages carried them.
// The sums are written and checked in the VFS shim (vfs.cpp); SQLite itself only keeps those
// bytes out of its pages once the file's header reserves them.
#include "isam/internal.h"
#include "isam/file_check.h"

#include <atomic>
#include <bit>
#include <chrono>
#include <cstring>
#include <thread>

namespace isam {
namespace detail {

namespace {

static_assert(std::endian::native == std::endian::little, "page sums are stored as little-endian words");

std::atomic<bool> checksumsOn{true};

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

void pageSum(const unsigned char* page, size_t size, unsigned char out[kChecksumBytes]) {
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
  const Sums start = joins.whole({kStartA, kStartB});
  const Sums first = joins.afterFirst(s0), second = joins.afterSecond(s1), third = joins.afterThird(s2);
  const uint32_t a = start.a + first.a + second.a + third.a + s3.a;
  const uint32_t b = start.b + first.b + second.b + third.b + s3.b;
  std::memcpy(out, &a, 4);
  std::memcpy(out + 4, &b, 4);
}

} // namespace

void setPageChecksums(bool on) { checksumsOn = on; }

void stampPageChecksum(unsigned char* page, size_t size) {
  pageSum(page, size - kChecksumBytes, page + size - kChecksumBytes);
}

bool pageChecksumHolds(const unsigned char* page, size_t size) {
  unsigned char sum[kChecksumBytes];
  pageSum(page, size - kChecksumBytes, sum);
  return std::memcmp(sum, page + size - kChecksumBytes, kChecksumBytes) == 0;
}

uint32_t headerPageSize(const unsigned char* header) {
  if (std::memcmp(header, "SQLite format 3", 16) != 0) return 0;
  const uint32_t size = uint32_t(header[16]) << 8 | header[17];
  if (size == 1) return 65536;
  return size >= 512 && size <= 32768 && (size & (size - 1)) == 0 ? size : 0;
}

FirstPage firstPageSays(const unsigned char* page, size_t size) {
  const bool reserved = page[20] == kChecksumBytes;
  const bool holds = pageChecksumHolds(page, size);
  // A sum that holds on a page whose header reserves no room for it is a damaged header (the
  // chance of a page without sums ending in its own sum is nil), and a reserving header whose
  // sum fails is a damaged page; either way the file is one that carries sums.
  if (reserved && holds) return FirstPage::Summed;
  if (reserved || holds) return FirstPage::Damaged;
  return FirstPage::Plain;
}

bool reserveChecksumBytes(sqlite3* db) {
  if (!checksumsOn) return true;
  int bytes = kChecksumBytes;
  // Summed from the first page written, whichever that is: a big copy spills pages to the file
  // before its first page.
  return sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &bytes) == SQLITE_OK &&
         sqlite3_file_control(db, "main", kFcntlSumEveryPage, nullptr) == SQLITE_OK;
}

bool hasChecksumBytes(sqlite3* db) {
  int bytes = -1; // asks without changing it
  return sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &bytes) == SQLITE_OK && bytes == kChecksumBytes;
}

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
    if (ready && !hasChecksumBytes(db)) {
      // VACUUM copies the file into its new layout under one journalled transaction: a kill
      // leaves the journal that puts the old file back. Its pages are summed from the first one
      // it writes; the shim stops summing when a rollback writes back the old first page.
      int bytes = kChecksumBytes;
      sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &bytes);
      sqlite3_file_control(db, "main", kFcntlSumEveryPage, nullptr);
      done = sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
  }
  sqlite3_close_v2(db);
  return done;
}

std::vector<uint32_t> pagesFailingChecksum(sqlite3* db, const char* schema) {
  std::vector<uint32_t> failing;
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, schema, SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
    return failing;
  // A hot journal is rolled back first, and the pages are read under a shared lock so that no
  // commit changes them meanwhile: inside a transaction its own read holds one; outside, the
  // lock is taken on the file directly (the connection holds none between statements).
  const std::string settle = std::string("SELECT count(*) FROM \"") + schema + "\".sqlite_master";
  sqlite3_exec(db, settle.c_str(), nullptr, nullptr, nullptr);
  const bool ownLock = sqlite3_get_autocommit(db);
  if (ownLock) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (file->pMethods->xLock(file, SQLITE_LOCK_SHARED) == SQLITE_BUSY && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  unsigned char header[100];
  sqlite3_int64 fileSize = 0;
  const uint32_t pageSize = file->pMethods->xRead(file, header, sizeof header, 0) == SQLITE_OK ? headerPageSize(header) : 0;
  if (file->pMethods->xFileSize(file, &fileSize) != SQLITE_OK) fileSize = 0;
  if (!pageSize && fileSize > 0) failing.push_back(1); // no database header at all
  if (pageSize) {
    std::vector<unsigned char> page(pageSize);
    // The shim checks each whole page it reads; the first one tells it whether the file has sums.
    const auto pages = static_cast<uint32_t>((fileSize + pageSize - 1) / pageSize);
    for (uint32_t n = 1; n <= pages; ++n)
      if (file->pMethods->xRead(file, page.data(), int(pageSize), sqlite3_int64(n - 1) * pageSize) != SQLITE_OK)
        failing.push_back(n);
    // Pages the header counts beyond the end of a file cut short (the count is valid only while
    // the header's two change counters agree).
    const bool summed = header[20] == kChecksumBytes;
    if (summed && bigEndian32(header + 92) == bigEndian32(header + 24))
      for (uint32_t n = pages + 1; n <= bigEndian32(header + 28); ++n) failing.push_back(n);
  }
  if (ownLock) file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
  return failing;
}

} // namespace detail

std::optional<DeclaredPages> declaredPages(const char* header, size_t size) {
  const auto* h = reinterpret_cast<const unsigned char*>(header);
  if (size < 100 || !detail::headerPageSize(h)) return std::nullopt;
  return DeclaredPages{detail::headerPageSize(h), detail::bigEndian32(h + 28), detail::bigEndian32(h + 36)};
}

std::vector<uint32_t> pagesFailingChecksum(int32_t handle) {
  detail::HandleParts parts;
  if (!detail::handleParts(handle, parts)) return {};
  return detail::pagesFailingChecksum(parts.db, parts.schema.c_str());
}

std::vector<uint32_t> pagesFailingChecksum(const std::string& path) {
  const detail::DiskNames n = detail::diskNamesFromIsd(path);
  sqlite3* db = nullptr;
  std::vector<uint32_t> failing;
  if (detail::fileExists(n.isd) &&
      sqlite3_open_v2(n.isd.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, detail::vfsName()) == SQLITE_OK) {
    detail::registerEngineSql(db);
    sqlite3_busy_timeout(db, 2000);
    failing = detail::pagesFailingChecksum(db, "main");
  }
  sqlite3_close_v2(db);
  return failing;
}

} // namespace isam
