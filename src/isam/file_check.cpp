// The whole check of a data file from outside: every page read and its checksum, the schema, the
// records. Its pages judged as they arrive, before it is written, are arriving_data_file.cpp's.
#include "isam/file_check.h"

#include "isam/internal.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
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

// Every record decodes to the template, every key is a text of one to `keyLength` characters,
// and every index column holds, as a text, what the engine writes there for its record's field: a
// column changed alone, or stored as a blob of the same bytes, leaves the index whole to SQLite's
// check, yet a find by that index misses the record. One pass over the records serves all. A
// record longer than any version stored is refused by its length alone, which SQLite reads without
// loading it: no record read here holds more memory than kLongestStoredRecord.
bool recordsDecodeAndIndexColumnsAgree(sqlite3* db, const Template& tmpl, int keyLength) {
  const std::vector<int> indexed = indexedFields(tmpl);
  std::string sql = "SELECT k, CASE WHEN typeof(d) = 'blob' AND length(d) <= " + std::to_string(kLongestStoredRecord) + " THEN d END";
  for (const int field : indexed) sql += ", " + indexColumn(field);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, (sql + " FROM records").c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
  const std::vector<FieldType> slots = slotTypes(tmpl);
  Record record;
  bool agree = true;
  int rc = SQLITE_ROW;
  // A column's text as stored; nothing when it is stored as anything but a text.
  const auto textAt = [&](int column) -> std::optional<std::string_view> {
    if (sqlite3_column_type(st, column) != SQLITE_TEXT) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return std::string_view(text ? text : "", size_t(sqlite3_column_bytes(st, column)));
  };
  while (agree && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    const std::optional<std::string_view> key = textAt(0);
    agree = key && !key->empty() && utf8Length(*key) <= size_t(keyLength) &&
            decodeSlots(slots, sqlite3_column_blob(st, 1), size_t(sqlite3_column_bytes(st, 1)), record);
    for (size_t i = 0; agree && i < indexed.size(); ++i) {
      const std::optional<std::string_view> stored = textAt(int(i + 2));
      agree = stored && *stored == indexValue(tmpl, record, indexed[i]);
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

bool declaresSums(const char* header, size_t size) {
  const auto kind = declaredPages(header, size) ? kindOfReserve(uint8_t(header[DatabaseHeader::kReserveAt])) : SumKind::None;
  return kind == SumKind::Content || kind == SumKind::Place;
}

int16_t compactFile(int32_t handle) {
  HandleParts f;
  HandleInfo info;
  if (!handleParts(handle, f) || !handleInfo(handle, info)) return BadHandle;
  if (!f.ownConnection || info.inTransaction || !sqlite3_get_autocommit(f.db)) return BadArgument;
  return statusFromSqlite(f.db, sqlite3_exec(f.db, "VACUUM", nullptr, nullptr, nullptr));
}

namespace {

// The checks of fileSound over the file's own connection, outside any transaction.
bool fileSoundThrough(const HandleParts& f, const std::string& isd) {
  const ReadTransaction reading(f.db);
  if (!pagesMatchSize(f.db, isd)) return false;
  int keyLength = 0;
  std::string templateText;
  if (checkOwnSchema(f.db, keyLength, templateText) != Ok) return false;
  // Every page of every table and index, and the indexes against their tables.
  if (!integrityOk(f.db)) return false;
  // A changed byte the structure does not notice (a value in a record, a free page) fails its
  // page's checksum.
  std::vector<uint32_t> failing;
  if (pagesFailingChecksum(f.db, f.schema.c_str(), failing) != Ok || !failing.empty()) return false;
  return recordsDecodeAndIndexColumnsAgree(f.db, *f.tmpl, keyLength);
}

} // namespace

bool fileSound(int32_t handle) { return soundCheckOf(handle)(); }

std::function<bool()> soundCheckOf(int32_t handle) {
  HandleParts f;
  HandleInfo info;
  if (!handleParts(handle, f) || !handleInfo(handle, info) || !f.ownConnection || info.inTransaction ||
      !sqlite3_get_autocommit(f.db))
    return [] { return false; };
  return [f = std::move(f), isd = std::move(info.isd)] { return fileSoundThrough(f, isd); };
}

} // namespace isam
