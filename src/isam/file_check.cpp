// The whole check of a data file from outside: every page read and its checksum, the schema, the
// records.
#include "isam/file_check.h"

#include "isam/internal.h"

#include <algorithm>
#include <sys/stat.h>

namespace isam {

namespace detail {

bool integrityOk(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &st, nullptr) != SQLITE_OK) return false;
  const bool ok = sqlite3_step(st) == SQLITE_ROW &&
                  std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
  sqlite3_finalize(st);
  return ok;
}

} // namespace detail

namespace {

using namespace detail;

int64_t number(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  int64_t value = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    value = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return value;
}

// At rest (no write-ahead log, no journal to play back) the database is exactly its pages: a
// file cut short or with bytes after its last page does not hold what its header says.
bool pagesMatchSize(sqlite3* db, const std::string& isd) {
  const int64_t pageSize = number(db, "PRAGMA page_size");
  const int64_t pages = number(db, "PRAGMA page_count");
  const int64_t freePages = number(db, "PRAGMA freelist_count");
  struct stat st;
  if (::stat(isd.c_str(), &st) != 0 || pageSize <= 0 || pages <= 0) return false;
  return freePages >= 0 && freePages < pages && pages * pageSize == int64_t(st.st_size);
}

// Every record decodes to the template, and every index column holds what the engine writes
// there for its record's field: a column changed alone leaves the index whole to SQLite's check,
// yet a find by that index misses the record. One pass over the records serves both.
bool recordsDecodeAndIndexColumnsAgree(sqlite3* db, const Template& tmpl) {
  std::vector<int> indexed;
  std::string sql = "SELECT d";
  for (size_t f = 0; f < tmpl.fields.size(); ++f)
    if (tmpl.fields[f].indexLength > 0) {
      indexed.push_back(int(f + 1));
      sql += ", " + indexColumn(int(f + 1));
    }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, (sql + " FROM records").c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
  const std::vector<FieldType> slots = slotTypes(tmpl);
  Record record;
  bool agree = true;
  int rc = SQLITE_ROW;
  while (agree && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    agree = decodeSlots(slots, sqlite3_column_blob(st, 0), size_t(sqlite3_column_bytes(st, 0)), record);
    for (size_t i = 0; agree && i < indexed.size(); ++i) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, int(i + 1)));
      const std::string_view stored(text ? text : "", size_t(sqlite3_column_bytes(st, int(i + 1))));
      agree = stored == indexValue(tmpl, record, indexed[i]);
    }
  }
  sqlite3_finalize(st);
  return agree && rc == SQLITE_DONE;
}

// One read transaction over the checks, so they see one state of the file.
struct ReadTransaction {
  sqlite3* db;
  explicit ReadTransaction(sqlite3* d) : db(d) { sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr); }
  ~ReadTransaction() { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); }
};

} // namespace

bool ArrivingDataFile::take(const char* bytes, size_t size) {
  while (size > 0 && !refused_) {
    // The header first, then whole pages of the size it declares.
    const size_t wanted = declared_ ? declared_->pageSize : 100;
    const size_t part = std::min(size, wanted - page_.size());
    page_.append(bytes, part);
    bytes += part;
    size -= part;
    if (page_.size() < wanted) break;
    if (!declared_) {
      declared_ = declaredPages(page_.data(), page_.size());
      // A reserve the program never writes is no data file of its own.
      reserve_ = uint8_t(page_[20]);
      refused_ = !declared_ || declared_->pages == 0 || declared_->freePages >= declared_->pages ||
                 uint64_t(declared_->pages) * declared_->pageSize != size_ ||
                 kindOfReserve(reserve_) == SumKind::Either || reserve_ >= declared_->pageSize / 2;
      continue;
    }
    refused_ = !judgePage();
    page_.clear();
  }
  return !refused_;
}

namespace {

uint32_t bigEndian16(const unsigned char* b) { return uint32_t(b[0]) << 8 | b[1]; }

// Whether `page` (of `usable` bytes before its reserve) is a b-tree page whose header begins at
// `at`: a kind SQLite writes, its cell pointers and the start of its cells within the page, its
// children and free blocks within it and the file. Table pages only where `tablesOnly` (page 1
// holds the schema table).
bool isBTreePage(const unsigned char* page, uint32_t usable, uint32_t at, uint32_t pages, bool tablesOnly) {
  const unsigned char kind = page[at];
  const bool inner = kind == 2 || kind == 5;
  if (!(kind == 5 || kind == 13 || (!tablesOnly && (kind == 2 || kind == 10)))) return false;
  const uint32_t headerLength = inner ? 12 : 8;
  const uint32_t freeBlock = bigEndian16(page + at + 1);
  const uint32_t cells = bigEndian16(page + at + 3);
  const uint32_t contentStart = bigEndian16(page + at + 5) == 0 ? 65536 : bigEndian16(page + at + 5);
  const uint32_t pointersEnd = at + headerLength + 2 * cells;
  if (pointersEnd > usable || contentStart > usable || (cells > 0 && contentStart < pointersEnd) ||
      page[at + 7] > 60)
    return false;
  if (freeBlock != 0 && (freeBlock < pointersEnd || freeBlock + 4 > usable)) return false;
  if (inner) {
    const uint32_t right = bigEndian32(page + at + 8);
    if (right < 2 || right > pages) return false;
  }
  for (uint32_t i = 0; i < cells; ++i) {
    const uint32_t cell = bigEndian16(page + at + headerLength + 2 * i);
    if (cell < contentStart || cell >= usable) return false;
  }
  return true;
}

// A page number that a page of a file of `pages` pages can hold: 0 (none) or another page.
bool isPageOrNone(uint32_t number, uint32_t pages) { return number == 0 || (number >= 2 && number <= pages); }

// A free-list trunk page: the next trunk and its leaves within the file.
bool isTrunkPage(const unsigned char* page, uint32_t usable, uint32_t pages) {
  const uint32_t leaves = bigEndian32(page + 4);
  if (!isPageOrNone(bigEndian32(page), pages) || leaves > usable / 4 - 2) return false;
  for (uint32_t i = 0; i < leaves; ++i)
    if (!isPageOrNone(bigEndian32(page + 8 + 4 * i), pages) || bigEndian32(page + 8 + 4 * i) == 0) return false;
  return true;
}

} // namespace

bool ArrivingDataFile::judgePage() {
  if (++pagesTaken_ > declared_->pages) return false;
  const auto* page = reinterpret_cast<const unsigned char*>(page_.data());
  if (!holdsAs(kindOfReserve(reserve_), page, page_.size(), pagesTaken_)) return false;
  const uint32_t usable = declared_->pageSize - reserve_;
  const uint32_t pages = declared_->pages;
  if (pagesTaken_ == 1) return isBTreePage(page, usable, 100, pages, true);
  // A page of zeros, its reserve too, is a free page of a file without sums (the last page of an
  // overflow chain may be zeros before its reserve, so a page with a sum is not counted).
  if (std::all_of(page_.begin(), page_.end(), [](char c) { return c == 0; })) return ++zeroPages_ <= declared_->freePages;
  return isBTreePage(page, usable, 0, pages, false) || isTrunkPage(page, usable, pages) ||
         // An overflow page: the next page of its chain, then the payload.
         isPageOrNone(bigEndian32(page), pages);
}

int16_t compactFile(int32_t handle) {
  HandleParts f;
  HandleInfo info;
  if (!handleParts(handle, f) || !handleInfo(handle, info)) return BadHandle;
  if (!f.ownConnection || info.inTransaction || !sqlite3_get_autocommit(f.db)) return BadArgument;
  return statusFromSqlite(f.db, sqlite3_exec(f.db, "VACUUM", nullptr, nullptr, nullptr));
}

bool fileSound(int32_t handle) {
  HandleParts f;
  HandleInfo info;
  if (!handleParts(handle, f) || !handleInfo(handle, info) || !f.ownConnection || info.inTransaction ||
      !sqlite3_get_autocommit(f.db))
    return false;
  const ReadTransaction reading(f.db);
  if (!pagesMatchSize(f.db, info.isd)) return false;
  int keyLength = 0;
  std::string templateText;
  if (checkOwnSchema(f.db, keyLength, templateText) != Ok) return false;
  // Every page of every table and index, and the indexes against their tables.
  if (!integrityOk(f.db)) return false;
  // A changed byte the structure does not notice (a value in a record, a free page) fails its
  // page's checksum.
  std::vector<uint32_t> failing;
  if (pagesFailingChecksum(f.db, f.schema.c_str(), failing) != Ok || !failing.empty()) return false;
  return recordsDecodeAndIndexColumnsAgree(f.db, *f.tmpl);
}

} // namespace isam
