// Range scans: a report streams a range of one index through one prepared statement. The
// statement holds its read transaction from the first step to the reset, so the whole scan sees
// one state of the file, however long the visitor takes and whoever commits meanwhile.
#include "isam/internal.h"

using namespace isam;
using namespace isam::detail;

namespace {

std::string scanSql(const std::string& schema, int index, bool from, bool to, bool backward) {
  const std::string c = index == 0 ? "k" : indexColumn(index);
  std::string sql = "SELECT k, d FROM " + schema + ".records";
  if (from || to) sql += " WHERE ";
  if (from) sql += c + " >= ?1";
  if (from && to) sql += " AND ";
  if (to) sql += c + " <= ?2";
  const char* dir = backward ? " DESC" : "";
  sql += " ORDER BY " + c + dir;
  if (index != 0) sql += std::string(", k") + dir;
  return sql;
}

struct Reset {
  sqlite3_stmt* st;
  bool own;
  ~Reset() {
    if (own) {
      sqlite3_finalize(st);
    } else {
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
    }
  }
};

} // namespace

namespace isam {

namespace detail {

int16_t stepRecords(sqlite3* db, sqlite3_stmt* st, const Template& tmpl, const ScanVisitor& visit,
                    const std::function<void(const std::string& key)>& unreadable) {
  std::string key;
  Record record;
  const std::vector<FieldType> slots = slotTypes(tmpl);
  bool damaged = false;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const auto text = static_cast<const char*>(sqlite3_column_blob(st, 0));
    key.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    const void* blob = sqlite3_column_blob(st, 1);
    if (!decodeSlots(slots, blob, static_cast<size_t>(sqlite3_column_bytes(st, 1)), record)) {
      damaged = true;
      if (unreadable) unreadable(key);
      continue;
    }
    if (!visit(key, record)) {
      rc = SQLITE_DONE;
      break;
    }
  }
  const int16_t result = rc == SQLITE_DONE ? (damaged ? int16_t(Corrupt) : int16_t(Ok)) : statusFromSqlite(db, rc);
  sqlite3_reset(st);
  return result;
}

} // namespace detail

int16_t scan(int32_t handle, const ScanRange& range, const ScanVisitor& visit) {
  HandleParts f;
  if (!handleParts(handle, f)) return BadHandle;
  const Template& tmpl = *f.tmpl;
  if (!visit || range.index < 0 || static_cast<size_t>(range.index) > tmpl.fields.size()) return BadArgument;
  int length = 0;
  if (range.index > 0) {
    length = tmpl.fields[static_cast<size_t>(range.index - 1)].indexLength;
    if (length <= 0) return BadArgument;
  }
  const std::string sql = scanSql(f.schema, range.index, range.from.has_value(), range.to.has_value(), range.backward);
  sqlite3_stmt* st = nullptr;
  if (int16_t status = cachedStatement(handle, sql, st)) return status;
  bool own = false;
  if (sqlite3_stmt_busy(st)) {
    // A visitor scanning the same range again on the same handle: the outer scan keeps the
    // cached statement, this one gets its own.
    st = nullptr;
    const int rc = sqlite3_prepare_v2(f.db, sql.c_str(), -1, &st, nullptr);
    if (rc != SQLITE_OK) return statusFromSqlite(f.db, rc);
    own = true;
  }
  Reset reset{st, own};
  // A secondary index holds the first n characters of its field; the bounds are cut the same way
  // so that a bound compares as the walk's find would.
  auto bound = [&](int i, const std::optional<std::string>& value) {
    if (!value) return;
    const std::string v = range.index == 0 ? *value : utf8Prefix(*value, length);
    sqlite3_bind_text(st, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  };
  bound(1, range.from);
  bound(2, range.to);
  return stepRecords(f.db, st, tmpl, visit);
}

std::string indexValueOf(int32_t handle, int index, const Record& record) {
  HandleParts f;
  if (!handleParts(handle, f) || index <= 0 || static_cast<size_t>(index) > f.tmpl->fields.size() ||
      f.tmpl->fields[static_cast<size_t>(index - 1)].indexLength <= 0)
    return {};
  return indexValue(*f.tmpl, record, index);
}

} // namespace isam
