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
  std::memcpy(&words.a, atZero, 4);
  std::memcpy(&words.b, atZero + 4, 4);
  std::memcpy(&carried.a, page + size - kChecksumBytes, 4);
  std::memcpy(&carried.b, page + size - kChecksumBytes + 4, 4);
  const Sums zeroPart = stepsOf(steps)(startOf(0));
  const Sums start = stepsBackOf(steps)({carried.a - words.a + zeroPart.a, carried.b - words.b + zeroPart.b});
  const uint32_t place = start.b - kStartB;
  if (place == 0 || start.a != startOf(place).a) return std::nullopt;
  return place;
}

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
  if (size < JournalHeader::kSize) return false;
  std::memcpy(header + JournalHeader::kMarkAt, kJournalMark, sizeof kJournalMark);
  return true;
}

namespace {

constexpr uint32_t kMaxSectorSize = 65536;

bool powerOfTwo(uint32_t v, uint32_t low, uint32_t high) { return v >= low && v <= high && !(v & (v - 1)); }

} // namespace

std::optional<uint32_t> sealOfSection(const JournalRead& journal, int64_t journalSize, int64_t header, uint32_t records) {
  unsigned char bytes[JournalHeader::kSize];
  if (!journal(bytes, sizeof bytes, header)) return std::nullopt;
  const JournalHeader h = JournalHeader::parse(bytes);
  if (!powerOfTwo(h.pageSize, 512, 65536) || !powerOfTwo(h.sectorSize, 32, kMaxSectorSize)) return std::nullopt;
  const int64_t recordSize = int64_t(h.pageSize) + 8, first = header + h.sectorSize;
  if (first + int64_t(records) * recordSize > journalSize) return std::nullopt;
  uint32_t seal = 0;
  for (uint32_t i = 0; i < records; ++i) {
    unsigned char number[4], end[8];
    const int64_t at = first + int64_t(i) * recordSize;
    if (!journal(number, 4, at) || !journal(end, 8, at + 4 + h.pageSize - 8)) return std::nullopt;
    seal = addToSeal(seal, i, bigEndian32(number), end);
  }
  return sealOf(seal);
}

namespace {

// SQLite's own sum of a journal record: the header's nonce plus a byte every 200 of the page.
uint32_t playbackSum(uint32_t nonce, const unsigned char* page, uint32_t pageSize) {
  for (int64_t i = int64_t(pageSize) - 200; i > 0; i -= 200) nonce += page[i];
  return nonce;
}

// The page count a first page's header gives, when SQLite would believe it and the page is
// whole; 0 otherwise.
uint32_t believedCount(const unsigned char* page, uint32_t pageSize) {
  const DatabaseHeader header = DatabaseHeader::parse(page);
  if (header.pageSize != pageSize) return 0;
  return firstPageSays(page, pageSize).damaged ? 0 : header.believedPageCount();
}

// A journal and the data file beside it, as readHotJournal reads them.
struct JournalAndFile {
  const JournalRead& journal;
  int64_t journalSize;
  const JournalRead& data;
  int64_t dataSize;
  DatabaseHeader dataHeader; // not valid when the file has none
};

// The sector size the journal was written with, from its own bytes: the first copy begins at the
// first sector boundary, the header's tail being zeros up to it (a page number's first byte is
// zero below 2^24 pages, so the first byte that is not lies within four bytes of the boundary).
// 0 when it holds nothing after its header; `readable` goes false when it cannot be read.
uint32_t sectorOfJournal(const JournalAndFile& f, bool& readable) {
  std::vector<unsigned char> tail(size_t(std::min<int64_t>(f.journalSize, kMaxSectorSize + 8) - int64_t(JournalHeader::kSize)));
  if (tail.empty()) return 0;
  if (!f.journal(tail.data(), int(tail.size()), int64_t(JournalHeader::kSize))) {
    readable = false;
    return 0;
  }
  const auto first = std::find_if(tail.begin(), tail.end(), [](unsigned char c) { return c != 0; });
  if (first == tail.end()) return 0;
  const uint32_t sector = std::bit_floor(uint32_t(JournalHeader::kSize + size_t(first - tail.begin())));
  return sector <= kMaxSectorSize ? sector : 0;
}

// What the sections of a journal tell of it, as readHotJournal needs it.
struct Sections {
  bool agree = true;       // SQLite plays back every copy and ends where the journal ends
  bool unfinished = false; // the first header's magic or record count is not yet whole on disk
  bool nameCut = false;    // a name record begins but does not end whole
  std::string superJournal;
};

// Whether a whole section header lies at any sector boundary from `from` on: one a section not
// yet synced is followed by means that section was synced once and changed since.
bool wholeHeaderFrom(const JournalAndFile& f, int64_t from, uint32_t sector) {
  for (int64_t at = from; at + int64_t(sizeof kJournalMagic) <= f.journalSize; at += sector) {
    unsigned char magic[sizeof kJournalMagic];
    if (!f.journal(magic, sizeof magic, at) || std::memcmp(magic, kJournalMagic, sizeof magic) == 0) return true;
  }
  return false;
}

// The name record whose number lies at `at`: whole when it ends the journal as SQLite reads it.
void readNameRecord(const JournalAndFile& f, int64_t at, Sections& out) {
  const auto name = superJournalNameAtEnd(f.journal, f.journalSize);
  if (name && name->nameAt == at + 4) out.superJournal = name->name;
  else out.nameCut = true;
}

// Whether every copy is the page the data file holds at its place: nothing of the file was
// written since they were taken.
bool copiesAreTheFile(const JournalAndFile& f, uint32_t pageSize, const std::vector<JournalCopy>& copies) {
  std::vector<unsigned char> copy(pageSize), page(pageSize);
  return std::all_of(copies.begin(), copies.end(), [&](const JournalCopy& c) {
    return f.journal(copy.data(), int(pageSize), c.at) && f.data(page.data(), int(pageSize), int64_t(c.page - 1) * pageSize) &&
           copy == page;
  });
}

// A record of a section as it lies: its page number, where its copy begins, whether SQLite's own
// sum of it holds and whether the copy carries a database header (only the first page does).
struct LaidRecord {
  uint32_t number = 0;
  int64_t at = 0;
  bool sumHolds = false, databaseHeader = false;
};

// A section as it lies: its header's bytes (zeros past the journal's end), its records and the
// seal they sum to as they lie.
struct LaidSection {
  int64_t header = 0;
  unsigned char bytes[JournalHeader::kSize] = {};
  JournalHeader h;
  std::vector<LaidRecord> records;
  uint32_t seal = 0;
  std::vector<JournalCopy> copies() const {
    std::vector<JournalCopy> out;
    for (const LaidRecord& r : records) out.push_back({r.number, r.at});
    return out;
  }
};

struct Layout {
  std::vector<LaidSection> sections;
  bool readable = true;
  bool stray = false;  // where a header would lie, neither a header (whole or being written) nor a name record
  int64_t nameAt = -1; // the number of a name record lies here
};

// The sections as they lie, read as SQLite reads them: a header at each sector boundary after
// the records before it, each followed by its records (page number, page, SQLite's own sum),
// ended by a page number of 0, the super-journal's name record or the next header. A header
// whose magic is not whole ends them, as it ends SQLite's playback; its records are read up to
// the first one not whole. Every read is bounded by the journal's size, and each of its bytes is
// read once.
Layout sectionsAsTheyLie(const JournalAndFile& f, uint32_t pageSize, uint32_t sector) {
  Layout out;
  const int64_t recordSize = int64_t(pageSize) + 8;
  const uint32_t nameRecord = superJournalRecord(pageSize);
  const unsigned char zeros[sizeof kJournalMagic] = {};
  std::vector<unsigned char> page(pageSize);
  for (int64_t header = 0; header < f.journalSize;) {
    LaidSection s;
    s.header = header;
    if (!f.journal(s.bytes, int(std::min<int64_t>(sizeof s.bytes, f.journalSize - header)), header)) {
      out.readable = false;
      return out;
    }
    s.h = JournalHeader::parse(s.bytes);
    if (!s.h.magic && header > 0 && bigEndian32(s.bytes) == nameRecord) {
      out.nameAt = header;
      return out;
    }
    if (!s.h.magic && !tornBetween(s.bytes, zeros, kJournalMagic, sizeof kJournalMagic)) {
      out.stray = true;
      return out;
    }
    int64_t at = header + sector;
    uint32_t running = 0;
    for (; at + recordSize <= f.journalSize; at += recordSize) {
      unsigned char number[8], sum[4];
      if (!f.journal(number, 8, at)) {
        out.readable = false;
        return out;
      }
      const uint32_t n = bigEndian32(number);
      if (n == nameRecord || (at % sector == 0 && std::memcmp(number, kJournalMagic, 8) == 0)) break;
      if (!f.journal(page.data(), int(pageSize), at + 4) || !f.journal(sum, 4, at + 4 + pageSize)) {
        out.readable = false;
        return out;
      }
      const bool sumHolds = playbackSum(s.h.nonce, page.data(), pageSize) == bigEndian32(sum);
      // The zeros after a section's last record end it; a record the header counts whose copy
      // SQLite's sum still holds has lost its number. A section not yet synced ends at its first
      // record not whole.
      if (n == 0 && (!s.h.magic || s.records.size() >= s.h.records || !sumHolds)) break;
      if (!s.h.magic && !sumHolds) break;
      running = addToSeal(running, uint32_t(s.records.size()), n, page.data() + pageSize - 8);
      s.records.push_back({n, at + 4, sumHolds, DatabaseHeader::parse(page.data()).valid()});
    }
    s.seal = sealOf(running);
    const bool magic = s.h.magic;
    out.sections.push_back(std::move(s));
    unsigned char number[4];
    if (at + 4 <= f.journalSize && f.journal(number, 4, at) && bigEndian32(number) == nameRecord) {
      out.nameAt = at;
      return out;
    }
    if (!magic) return out;
    header = (at - 1) / sector * sector + sector;
  }
  return out;
}

// Whether any seal of the journal was written: a header's seal bytes hold other than SQLite
// left there (zeros) or the mark. A journal none of whose seals was is an earlier version's, or
// one whose only section lost its seal to a power loss before the file was written under it.
bool sealsWritten(const Layout& l) {
  return std::any_of(l.sections.begin(), l.sections.end(),
                     [](const LaidSection& s) { return !JournalHeader::sealUnwritten(s.bytes, s.header == 0); });
}

// Whether a section's seal is as a power loss can leave it: whole; or, in the journal's last
// section, any part of it written over what the header held before, the data file never
// written under the section (its copies still the file's pages).
bool sealAsLeft(const JournalAndFile& f, uint32_t pageSize, const LaidSection& s, bool last) {
  if (s.h.seal == s.seal) return true;
  return last && JournalHeader::sealTornOf(s.bytes, s.seal, s.header == 0) && copiesAreTheFile(f, pageSize, s.copies());
}

// The journal as its sections tell it. A section SQLite synced counts its records exactly (this
// engine's files never sit on a device that appends safely, where it would write 0xFFFFFFFF) and,
// in a sealed journal, holds its seal; only the last may be caught in its syncing (its twelve
// bytes and seal each part written, nothing of the file written under it), which SQLite stops in
// and nothing after. Any other disagreement of any section is damage, whatever the sections
// after it hold. The copies of a section whose seal fails, and all after a lost number, tell no
// page for certain (HotJournal::untrusted).
Sections judgeSections(const JournalAndFile& f, uint32_t pageSize, uint32_t sector, const Layout& l, HotJournal& j) {
  Sections out;
  if (!l.readable) {
    j.playable = false;
    return out;
  }
  out.agree = !l.stray;
  const bool sealed = sealsWritten(l);
  bool trusted = true;
  for (size_t i = 0; i < l.sections.size(); ++i) {
    const LaidSection& s = l.sections[i];
    const bool first = i == 0, last = i + 1 == l.sections.size() && !l.stray;
    const auto found = uint32_t(s.records.size());
    if (first && (s.h.pageSize != pageSize || s.h.sectorSize != sector)) out.agree = false;
    if (JournalHeader::unfinished(s.bytes, found)) {
      const bool passedOver = last && !wholeHeaderFrom(f, s.header + sector, sector) &&
                              JournalHeader::sealTornOf(s.bytes, s.seal, first) &&
                              copiesAreTheFile(f, pageSize, s.copies());
      if (passedOver) {
        out.unfinished = first;
        if (l.nameAt >= 0) readNameRecord(f, l.nameAt, out);
        return out;
      }
      out.agree = false;
      trusted = false;
    } else if (!s.h.magic || s.h.records != found) {
      out.agree = false;
    }
    if (sealed && !sealAsLeft(f, pageSize, s, last)) {
      out.agree = false;
      trusted = false;
    }
    for (const LaidRecord& r : s.records) {
      uint32_t known = r.number; // the page the copy is of, as far as can be told
      if (r.number == 0) {
        trusted = false;
      } else if ((r.number == 1) != r.databaseHeader) {
        // Only the first page carries the database header: a copy that does is the first page's
        // whatever its number, and one numbered 1 that does not has lost its number.
        out.agree = false;
        known = r.number == 1 ? 0 : 1;
        trusted = trusted && r.number != 1;
      }
      if (!r.sumHolds || r.number == 0) out.agree = false; // SQLite would stop its playback here
      (trusted ? j.copies : j.untrusted).push_back({known, r.at});
    }
  }
  if (l.nameAt >= 0) readNameRecord(f, l.nameAt, out);
  // A journal ending in a name record that no record number leads to was changed.
  else if (superJournalNameAtEnd(f.journal, f.journalSize)) out.agree = false;
  return out;
}

Sections readSections(const JournalAndFile& f, uint32_t pageSize, uint32_t sector, HotJournal& j) {
  return judgeSections(f, pageSize, sector, sectionsAsTheyLie(f, pageSize, sector), j);
}

// Whether the journal's copy of the first page is of the state the data file was in when its
// transaction began: the change counter SQLite raises once in every transaction, at its commit,
// is the copy's or one more. A journal with no copy of the first page, or beside a file without
// a header, cannot tell.
bool belongsToFile(const JournalAndFile& f, const HotJournal& j) {
  const auto first = std::find_if(j.copies.begin(), j.copies.end(), [](const JournalCopy& c) { return c.page == 1; });
  unsigned char copy[DatabaseHeader::kSize];
  if (first == j.copies.end() || !f.dataHeader.valid() || j.pageSize < sizeof copy ||
      !f.journal(copy, sizeof copy, first->at))
    return true;
  const DatabaseHeader before = DatabaseHeader::parse(copy);
  const uint32_t now = f.dataHeader.changeCounter;
  return before.valid() && (now == before.changeCounter || now == before.changeCounter + 1);
}

// The pages the file had when the transaction began, bounded by the journal and the data file:
// no copy is of a page past them (pages the transaction added are not journalled); pages past
// the file's present end have each their copy (a shrinking journals what it cuts off); and
// pages past the count the transaction's first page gave are copied or are leftovers past that
// count, which carry no sum of the second kind. Sets the journal's pagesBefore; false when the
// header's count is not so bounded.
bool pagesBeforeBounded(const JournalAndFile& f, uint32_t pagesBefore, HotJournal& j) {
  std::vector<unsigned char> page(j.pageSize);
  const auto firstCopy =
      std::find_if(j.copies.begin(), j.copies.end(), [](const JournalCopy& c) { return c.page == 1; });
  const uint64_t dataPages = j.pageSize ? (uint64_t(std::max<int64_t>(f.dataSize, 0)) + j.pageSize - 1) / j.pageSize : 0;
  uint32_t original = 0; // the count of the transaction's first page, when it can be believed
  bool leftoversPossible = false; // that page is of a converted file, which a killed conversion may have left longer
  if (j.pageSize) {
    const bool read = firstCopy != j.copies.end() ? f.journal(page.data(), int(j.pageSize), firstCopy->at)
                                                  : f.dataSize >= int64_t(j.pageSize) && f.data(page.data(), int(j.pageSize), 0);
    if (read && !(firstCopy == j.copies.end() && pagesBefore == 0)) {
      original = believedCount(page.data(), j.pageSize);
      leftoversPossible = kindOfReserve(page[DatabaseHeader::kReserveAt]) == SumKind::Place;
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
      f.data(page.data(), int(std::min<int64_t>(j.pageSize, f.dataSize - int64_t(n - 1) * j.pageSize)),
             int64_t(n - 1) * j.pageSize);
      bounded = !holdsAs(SumKind::Place, page.data(), j.pageSize, n);
    }
  }
  j.pagesBefore = bounded ? pagesBefore : original;
  return bounded;
}

// The kind of sums the copies carry: their first page's says (a transaction that reaches the
// file nearly always changes the first page), or else the first copy's. Notes the failing copies.
SumKind checkCopies(const JournalAndFile& f, HotJournal& j) {
  std::vector<unsigned char> page(j.pageSize);
  const auto holds = [&](SumKind kind, const JournalCopy& c) {
    return f.journal(page.data(), int(j.pageSize), c.at) && holdsAs(kind, page.data(), j.pageSize, c.page);
  };
  SumKind kind = SumKind::None;
  bool firstCopyDamaged = false;
  const auto firstCopy =
      std::find_if(j.copies.begin(), j.copies.end(), [](const JournalCopy& c) { return c.page == 1; });
  if (firstCopy != j.copies.end()) {
    const FirstPage says = f.journal(page.data(), int(j.pageSize), firstCopy->at) ? firstPageSays(page.data(), j.pageSize)
                                                                                 : FirstPage{true, SumKind::Either};
    firstCopyDamaged = says.damaged;
    kind = says.kind;
  } else if (!j.copies.empty()) {
    for (const SumKind summed : {SumKind::Content, SumKind::Place})
      if (holds(summed, j.copies.front())) kind = summed;
  }
  if (firstCopyDamaged) j.failing.push_back(1);
  for (const JournalCopy& c : j.copies)
    if (c.page != 1 && !holds(kind, c)) j.failing.push_back(c.page);
  return kind;
}

} // namespace

std::vector<uint32_t> HotJournal::damagedPages() const {
  std::vector<uint32_t> out = failing;
  if (!playable) {
    for (const JournalCopy& c : copies) out.push_back(c.page);
    for (const JournalCopy& c : untrusted)
      if (c.page) out.push_back(c.page);
    if (out.empty()) out.push_back(1);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

HotJournal readHotJournal(const JournalRead& journal, int64_t journalSize, const JournalRead& data, int64_t dataSize) {
  HotJournal j;
  unsigned char first[JournalHeader::kSize];
  // SQLite passes over a journal whose first byte is still zero: it was never synced, so the
  // file was never written under it.
  if (journalSize < int64_t(sizeof first) || !journal(first, sizeof first, 0) || first[0] == 0) return j;
  j.hot = true;
  const JournalHeader header = JournalHeader::parse(first);

  // What the journal holds is read from the journal itself and the data file, never from the
  // numbers of its header: the page size is the data file's (which no transaction changes).
  JournalAndFile f{journal, journalSize, data, dataSize, {}};
  unsigned char dataHeader[DatabaseHeader::kSize];
  if (dataSize >= int64_t(sizeof dataHeader) && data(dataHeader, sizeof dataHeader, 0))
    f.dataHeader = DatabaseHeader::parse(dataHeader);
  j.pageSize = f.dataHeader.valid() ? f.dataHeader.pageSize : powerOfTwo(header.pageSize, 512, 65536) ? header.pageSize : 0;
  const bool dataSecondKind = f.dataHeader.valid() && kindOfReserve(f.dataHeader.reserve) == SumKind::Place;
  bool readable = true;
  const uint32_t sector = sectorOfJournal(f, readable);

  Sections sections;
  if (j.pageSize && sector) {
    sections = readSections(f, j.pageSize, sector, j);
  } else if (!JournalHeader::unfinished(first, 0)) {
    // Nothing but the header: its numbers must still be ones SQLite takes.
    sections.agree =
        header.magic && j.pageSize && header.pageSize == j.pageSize && powerOfTwo(header.sectorSize, 32, kMaxSectorSize);
  } else {
    sections.unfinished = true;
  }
  if (sections.unfinished) {
    // Cut short before the data file was written: nothing of it is the file's past.
    j.unfinished = true;
    j.copies.clear();
    j.untrusted.clear();
    return j;
  }
  j.superJournal = sections.superJournal;
  j.nameCut = sections.nameCut;
  j.belongs = belongsToFile(f, j);
  if (!j.belongs) {
    j.playable = false;
    return j;
  }

  const SumKind kind = checkCopies(f, j);
  j.kind = kind == SumKind::None && dataSecondKind ? SumKind::Place : kind;
  // The mark tells the journals of this version from those of earlier ones, whose copies' sums
  // were not always true; none of those was ever written beside a file of the second kind, so
  // such a journal is checked whatever its mark says.
  j.checked = header.marked || dataSecondKind || kind == SumKind::Place;
  if (!j.checked) j.failing.clear();
  const bool bounded = pagesBeforeBounded(f, header.pagesBefore, j);
  j.playable = j.playable && readable && sections.agree && bounded;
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

HotJournal journalBeside(const JournalRead& journal, int64_t journalSize, const std::string& isd) {
  const ReadOnlyFd data(isd);
  // A tail the file system keeps as a hole holds no page (dataEnd): the journal is held against
  // the pages the file holds, at the cost of reading them.
  return readHotJournal(journal, journalSize, data.reader(), data.fd >= 0 ? int64_t(dataEnd(data.fd, uint64_t(data.size))) : 0);
}

HotJournal hotJournalBeside(const std::string& isd) {
  if (isd.size() < 4 || isd.compare(isd.size() - 4, 4, ".ISD") != 0) return {};
  const ReadOnlyFd journal(isd.substr(0, isd.size() - 4) + ".ISF");
  if (journal.fd < 0 || journal.size == 0) return {};
  return journalBeside(journal.reader(), journal.size, isd);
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
  sqlite3_file* const file = openFileOf(db, schema);
  if (!file) return IoError;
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
    const SumKind kind = kindOfReserve(page[DatabaseHeader::kReserveAt]);
    const uint32_t declared = firstHolds && (kind == SumKind::Content || kind == SumKind::Place)
                                  ? DatabaseHeader::parse(page.data()).believedPageCount()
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
  if (size < detail::DatabaseHeader::kSize) return std::nullopt;
  const auto h = detail::DatabaseHeader::parse(reinterpret_cast<const unsigned char*>(header));
  if (!h.valid()) return std::nullopt;
  return DeclaredPages{h.pageSize, h.pageCount, h.freePages};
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
