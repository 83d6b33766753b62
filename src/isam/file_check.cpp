// The whole check of a data file from outside: every page read and its checksum, the schema, the
// records.
#include "isam/file_check.h"

#include "isam/internal.h"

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

bool recordsDecode(sqlite3* db, const Template& tmpl) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT k, d FROM records", -1, &st, nullptr) != SQLITE_OK) return false;
  const int16_t status = stepRecords(db, st, tmpl, [](const std::string&, const Record&) { return true; });
  sqlite3_finalize(st);
  return status == Ok;
}

// One read transaction over the checks, so they see one state of the file.
struct ReadTransaction {
  sqlite3* db;
  explicit ReadTransaction(sqlite3* d) : db(d) { sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr); }
  ~ReadTransaction() { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); }
};

} // namespace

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
  return recordsDecode(f.db, *f.tmpl);
}

} // namespace isam
