// Range scans: a report streams a range of one index through one prepared statement. The
// statement holds its read transaction from the first step to the reset, so the whole scan sees
// one state of the file, however long the visitor takes and whoever commits meanwhile.
#include "isam/internal.h"

#include <algorithm>

using namespace isam;
using namespace isam::detail;

namespace {

std::string rangeColumn(int index) { return index == 0 ? "k" : indexColumn(index); }

std::string orderSql(int index, bool backward) {
  const char* dir = backward ? " DESC" : "";
  std::string sql = " ORDER BY " + rangeColumn(index) + dir;
  if (index != 0) sql += std::string(", k") + dir;
  return sql;
}

// The range's conditions, ?1 the first value and ?2 the last. `seekOne` writes a range of one
// value as that value, so that an index with columns after it seeks on them as well.
std::vector<std::string> rangeConditions(int index, bool from, bool to, bool seekOne) {
  const std::string c = rangeColumn(index);
  if (seekOne) return {c + " = ?1"};
  std::vector<std::string> out;
  if (from) out.push_back(c + " >= ?1");
  if (to) out.push_back(c + " <= ?2");
  return out;
}

std::string whereSql(const std::vector<std::string>& conditions) {
  std::string sql;
  for (const std::string& c : conditions) sql += (sql.empty() ? " WHERE " : " AND ") + c;
  return sql;
}

std::string scanSql(const std::string& schema, int index, bool from, bool to, bool backward) {
  return "SELECT k, d FROM " + schema + ".records" + whereSql(rangeConditions(index, from, to, false)) +
         orderSql(index, backward);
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

// The handle's cached statement for `sql`, or one of its own when the cached one is running (a
// visitor scanning again on the same handle).
int16_t statementFor(int32_t handle, const HandleParts& f, const std::string& sql, sqlite3_stmt*& st, bool& own) {
  own = false;
  if (int16_t status = cachedStatement(handle, sql, st)) return status;
  if (!sqlite3_stmt_busy(st)) return Ok;
  st = nullptr;
  const int rc = sqlite3_prepare_v2(f.db, sql.c_str(), -1, &st, nullptr);
  if (rc != SQLITE_OK) return statusFromSqlite(f.db, rc);
  own = true;
  return Ok;
}

// A secondary index holds the first n characters of its field; the bounds are cut the same way
// so that a bound compares as the walk's find would.
void bindRange(sqlite3_stmt* st, const ScanRange& range, int length) {
  auto bound = [&](int i, const std::optional<std::string>& value) {
    if (!value) return;
    bindText(st, i, range.index == 0 ? *value : utf8Prefix(*value, length));
  };
  bound(1, range.from);
  bound(2, range.to);
}

bool connectionIdle(sqlite3* db) {
  for (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st))
    if (sqlite3_stmt_busy(st)) return false;
  return true;
}

// Whether the file holds the index; when it does not, one try per handle to make it, outside any
// unit or transaction and without waiting long for another process: a reader must not stall.
bool ownIndexReady(int32_t handle, const HandleParts& f, int index, const OwnIndex& own) {
  sqlite3_stmt* st = nullptr;
  bool separate = false;
  const std::string sql = "SELECT 1 FROM " + f.schema + ".sqlite_master WHERE type = 'index' AND name = ?1";
  if (statementFor(handle, f, sql, st, separate) != Ok) return false;
  bool present;
  {
    const Reset reset{st, separate};
    bindText(st, 1, own.name);
    present = sqlite3_step(st) == SQLITE_ROW;
  }
  if (present) return true;
  if (!f.ownConnection || !sqlite3_get_autocommit(f.db) || !connectionIdle(f.db) || !firstAttemptAt(handle, own.name))
    return false;
  yieldToWaitingReaders(f.gate->fd);
  sqlite3_busy_timeout(f.db, 250);
  const int rc = sqlite3_exec(f.db, own.createSql(f.schema, index).c_str(), nullptr, nullptr, nullptr);
  installBusyHandler(f.db, f.gate);
  return rc == SQLITE_OK;
}

// A scan matching fields: through the engine's own index when the file has it, else testing the
// stored bytes of every record of the range.
int16_t matchedScan(int32_t handle, const HandleParts& f, const ScanRange& range, int length,
                    std::vector<FieldMatch> matches, const ScanVisitor& visit) {
  const Template& tmpl = *f.tmpl;
  std::sort(matches.begin(), matches.end(), [](const FieldMatch& a, const FieldMatch& b) { return a.field < b.field; });
  for (size_t i = 0; i < matches.size(); ++i) {
    const int field = matches[i].field;
    if (field < 1 || static_cast<size_t>(field) > tmpl.fields.size() || tmpl.fields[size_t(field - 1)].arrayCount > 0 ||
        (i > 0 && matches[i - 1].field == field))
      return BadArgument;
  }
  StoredMatch stored;
  std::vector<int> fields;
  for (const FieldMatch& m : matches) {
    stored.positions.push_back(firstSlotOf(tmpl, m.field));
    stored.values.push_back(m.value);
    fields.push_back(m.field);
  }
  const OwnIndex own = ownIndexOf(tmpl, range.index, fields);
  const bool seekOne = range.from && range.to && *range.from == *range.to;
  std::vector<std::string> conditions = rangeConditions(range.index, range.from.has_value(), range.to.has_value(), seekOne);

  if (!ownIndexReady(handle, f, range.index, own)) {
    sqlite3_stmt* st = nullptr;
    bool separate = false;
    if (int16_t status = statementFor(handle, f, scanSql(f.schema, range.index, range.from.has_value(), range.to.has_value(), range.backward), st, separate))
      return status;
    const Reset reset{st, separate};
    bindRange(st, range, length);
    return stepRecords(f.db, st, tmpl, visit, {}, &stored, range.wantedKeys);
  }

  const std::string from = "SELECT k, d FROM " + f.schema + ".records INDEXED BY " + own.name;
  bool stopped = false;
  int16_t status;
  {
    std::vector<std::string> all = conditions;
    for (size_t i = 0; i < own.values.size(); ++i) all.push_back(own.values[i] + " = ?" + std::to_string(i + 3));
    sqlite3_stmt* st = nullptr;
    bool separate = false;
    if ((status = statementFor(handle, f, from + whereSql(all) + orderSql(range.index, range.backward), st, separate)))
      return status;
    const Reset reset{st, separate};
    bindRange(st, range, length);
    for (size_t i = 0; i < stored.values.size(); ++i) bindText(st, int(i + 3), stored.values[i]);
    status = stepRecords(
        f.db, st, tmpl,
        [&](const std::string& key, const Record& record) {
          stopped = !visit(key, record);
          return !stopped;
        },
        {}, nullptr, range.wantedKeys);
  }
  if (status != Ok || stopped) return status;
  // A record whose bytes do not read holds no values in the index, so no match finds it: the
  // range is asked for such records apart, and a scan that met one ends with Corrupt as always.
  conditions.push_back(own.values.front() + " IS NULL");
  sqlite3_stmt* st = nullptr;
  bool separate = false;
  if ((status = statementFor(handle, f, from + whereSql(conditions) + " LIMIT 1", st, separate))) return status;
  const Reset reset{st, separate};
  bindRange(st, range, length);
  const int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) return Corrupt;
  return rc == SQLITE_DONE ? int16_t(Ok) : statusFromSqlite(f.db, rc);
}

} // namespace

namespace isam {

namespace detail {

int16_t stepRecords(sqlite3* db, sqlite3_stmt* st, const Template& tmpl, const ScanVisitor& visit,
                    const std::function<void(const std::string& key)>& unreadable, const StoredMatch* match,
                    const std::function<bool(std::string_view key)>& wanted) {
  std::string key;
  Record record;
  std::vector<std::string> stored;
  const std::vector<FieldType> slots = slotTypes(tmpl);
  bool damaged = false;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const auto text = static_cast<const char*>(sqlite3_column_blob(st, 0));
    const std::string_view stepKey(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    if (wanted && !wanted(stepKey)) continue;
    const void* blob = sqlite3_column_blob(st, 1);
    const auto size = static_cast<size_t>(sqlite3_column_bytes(st, 1));
    const bool readable = !match || storedTexts(slots.data(), slots.size(), blob, size, match->positions, stored);
    if (readable && match && stored != match->values) continue;
    key.assign(stepKey);
    if (!readable || !decodeSlots(slots, blob, size, record)) {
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

int16_t scan(int32_t handle, const ScanRange& range, const ScanVisitor& visit) { return scan(handle, range, {}, visit); }

int16_t scan(int32_t handle, const ScanRange& range, const std::vector<FieldMatch>& match, const ScanVisitor& visit) {
  HandleParts f;
  if (!handleParts(handle, f)) return BadHandle;
  // A scan kept waiting by a writer marks the file's gate like any other call; the mark must go
  // with the scan, or every writer would hold back before each transaction until this handle's
  // next call.
  const WaitMarkRelease released(*f.gate);
  const Template& tmpl = *f.tmpl;
  if (!visit || range.index < 0 || static_cast<size_t>(range.index) > tmpl.fields.size()) return BadArgument;
  int length = 0;
  if (range.index > 0) {
    length = tmpl.fields[static_cast<size_t>(range.index - 1)].indexLength;
    if (length <= 0) return BadArgument;
  }
  if (!match.empty()) return matchedScan(handle, f, range, length, match, visit);
  sqlite3_stmt* st = nullptr;
  bool own = false;
  if (int16_t status = statementFor(handle, f, scanSql(f.schema, range.index, range.from.has_value(), range.to.has_value(), range.backward), st, own))
    return status;
  const Reset reset{st, own};
  bindRange(st, range, length);
  return stepRecords(f.db, st, tmpl, visit, {}, nullptr, range.wantedKeys);
}

std::string indexValueOf(int32_t handle, int index, const Record& record) {
  HandleParts f;
  if (!handleParts(handle, f) || index <= 0 || static_cast<size_t>(index) > f.tmpl->fields.size() ||
      f.tmpl->fields[static_cast<size_t>(index - 1)].indexLength <= 0)
    return {};
  return indexValue(*f.tmpl, record, index);
}

} // namespace isam
