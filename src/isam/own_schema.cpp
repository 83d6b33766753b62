// What a data file's database may hold: the engine's schema for its template and the indexes of
// the engine's own that matched scans make, nothing else. A trigger, a view or another table in
// a file copied in from outside would run or be kept with the program's data, so such a file is
// refused as damaged before any statement that could fire a trigger runs on it; so is one whose
// text is stored in another encoding than UTF-8.
#include "isam/internal.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

namespace isam::detail {

std::string OwnIndex::createSql(const std::string& schema, int index) const {
  std::string columns = index == 0 ? "" : indexColumn(index) + ", ";
  for (const std::string& v : values) columns += v + ", ";
  return "CREATE INDEX IF NOT EXISTS " + schema + "." + name + " ON records(" + columns + "k)";
}

OwnIndex ownIndexOf(const Template& tmpl, int index, const std::vector<int>& fields) {
  const std::string types = slotTypeText(slotTypes(tmpl));
  OwnIndex own{"ax" + std::to_string(index), {}};
  for (int field : fields) {
    own.name += "_" + std::to_string(field);
    own.values.push_back(storedValueSql(types, firstSlotOf(tmpl, field)));
  }
  return own;
}

namespace {

struct SchemaRow {
  std::string type, name, table;
  std::optional<std::string> sql;
  auto operator<=>(const SchemaRow&) const = default;
};
using Schema = std::vector<SchemaRow>; // in order

isam::Status readSchema(sqlite3* db, Schema& out) {
  out.clear();
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM main.sqlite_schema", -1, &st, nullptr);
  if (rc != SQLITE_OK) return statusFromSqlite(db, rc);
  const auto text = [&](int column) {
    const auto p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, column)));
  };
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    SchemaRow row{text(0), text(1), text(2), {}};
    if (sqlite3_column_type(st, 3) != SQLITE_NULL) row.sql = text(3);
    out.push_back(std::move(row));
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return statusFromSqlite(db, rc);
  std::sort(out.begin(), out.end());
  return Ok;
}

// The field numbers of an index of the engine's own named "ax<index>_<field>..." that a scan of
// this template could have made; nullopt for any other name.
[[nodiscard]]
std::optional<std::pair<int, std::vector<int>>> ownIndexFields(const Template& tmpl, const std::string& name) {
  if (name.rfind("ax", 0) != 0) return std::nullopt;
  std::vector<int> numbers;
  size_t i = 2;
  while (true) {
    const size_t start = i;
    long n = 0;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9' && n < 100000) n = n * 10 + (name[i++] - '0');
    if (i == start || n >= 100000) return std::nullopt;
    numbers.push_back(static_cast<int>(n));
    if (i == name.size()) break;
    if (name[i++] != '_') return std::nullopt;
  }
  if (numbers.size() < 2) return std::nullopt;
  const int index = numbers.front();
  const std::vector<int> fields(numbers.begin() + 1, numbers.end());
  const auto fieldCount = static_cast<int>(tmpl.fields.size());
  if (index < 0 || index > fieldCount || (index > 0 && tmpl.fields[size_t(index - 1)].indexLength <= 0))
    return std::nullopt;
  for (size_t k = 0; k < fields.size(); ++k)
    if (fields[k] < 1 || fields[k] > fieldCount || tmpl.fields[size_t(fields[k] - 1)].arrayCount > 0 ||
        (k > 0 && fields[k] <= fields[k - 1]))
      return std::nullopt;
  // One spelling per index: "ax01_2" is not a name the engine gives.
  if (ownIndexOf(tmpl, index, fields).name != name) return std::nullopt;
  return std::pair{index, fields};
}

// The schema SQLite records for `sql` run on an empty database: the engine's schema as it stands
// in every file the engine made, whatever text SQLite keeps of each statement.
isam::Status schemaMadeBy(const std::string& sql, Schema& out) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) rc = registerEngineSql(db);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  const isam::Status st = rc == SQLITE_OK ? readSchema(db, out) : isam::Status(OutOfMemory);
  sqlite3_close_v2(db);
  return st;
}

// Expected schemas are worked out once per layout and set of own indexes. A restore judges the
// files it brings on several threads at once (the arrival check reads through here), so the
// caches are guarded: each thread finds a whole entry or works one out itself.
std::mutex cacheGuard;
std::map<std::string, Schema> expectedCache;

isam::Status expectedSchema(const Template& tmpl, int keyLength, const std::string& templateText,
                       const std::vector<std::pair<int, std::vector<int>>>& own, Schema& out) {
  std::string sql = createSchemaSql(tmpl, keyLength, templateText);
  for (const auto& [index, fields] : own) sql += ownIndexOf(tmpl, index, fields).createSql("main", index) + ";";
  {
    const std::lock_guard held(cacheGuard);
    if (auto it = expectedCache.find(sql); it != expectedCache.end()) {
      out = it->second;
      return Ok;
    }
  }
  if (isam::Status st = schemaMadeBy(sql, out)) return st;
  const std::lock_guard held(cacheGuard);
  // Bounded: a file can name any number of own indexes.
  if (expectedCache.size() >= 256) expectedCache.clear();
  expectedCache.emplace(sql, out);
  return Ok;
}

// The meta table as every file has it, whatever its template: worked out once it can be. A
// failure (no memory) is not kept, or every later opening would be refused until a restart.
Schema metaCache; // empty until worked out

isam::Status metaRows(Schema& out) {
  {
    const std::lock_guard held(cacheGuard);
    if (!metaCache.empty()) {
      out = metaCache;
      return Ok;
    }
  }
  Schema all;
  Template t;
  if (!Template::parse("$", t)) return Corrupt;
  if (isam::Status st = schemaMadeBy(createSchemaSql(t, 1, "$"), all)) return st;
  Schema meta;
  for (const SchemaRow& row : all)
    if (row.table == "meta") meta.push_back(row);
  const std::lock_guard held(cacheGuard);
  if (metaCache.empty()) metaCache = meta;
  out = metaCache;
  return Ok;
}

} // namespace

void forgetWorkedOutSchemas() {
  const std::lock_guard held(cacheGuard);
  expectedCache.clear();
  metaCache.clear();
}

namespace {

// Whether the file stores its text as UTF-8 (the encoding its header names at byte 56). Keys and
// index values are bound and compared as UTF-8 bytes; in a file of another encoding SQLite
// converts them on the way in and a scan hands them out as stored, keys nobody finds again.
bool storesUtf8(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  bool utf8 = sqlite3_prepare_v2(db, "PRAGMA main.encoding", -1, &st, nullptr) == SQLITE_OK &&
              sqlite3_step(st) == SQLITE_ROW;
  if (utf8) {
    const auto text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    utf8 = text && std::string(text) == "UTF-8";
  }
  sqlite3_finalize(st);
  return utf8;
}

} // namespace

isam::Status checkOwnSchema(sqlite3* db, int& keyLength, std::string& templateText, bool layoutGiven) {
  Schema found;
  if (isam::Status st = readSchema(db, found)) return st;
  if (!storesUtf8(db)) return Corrupt;
  // The meta table is read only once it is the plain table the engine makes: a view or a
  // computed column under that name would run whatever it says.
  Schema meta;
  for (const SchemaRow& row : found)
    if (row.table == "meta" || row.name == "meta") meta.push_back(row);
  Schema expectedMeta;
  if (isam::Status st = metaRows(expectedMeta)) return st;
  if (meta.empty() || meta != expectedMeta) return Corrupt;
  int metaKeyLength = keyLength;
  std::string metaTemplate = templateText;
  if (!layoutGiven && !readMeta(db, metaKeyLength, metaTemplate)) {
    const int rc = sqlite3_errcode(db);
    return rc == SQLITE_OK || rc == SQLITE_ERROR ? isam::Status(Corrupt) : statusFromSqlite(db, rc);
  }
  keyLength = metaKeyLength;
  templateText = metaTemplate;
  Template tmpl;
  if (!Template::parse(templateText, tmpl)) return Corrupt;
  std::vector<std::pair<int, std::vector<int>>> own;
  for (const SchemaRow& row : found)
    if (row.type == "index" && row.name.rfind("ax", 0) == 0) {
      auto fields = ownIndexFields(tmpl, row.name);
      if (!fields) return Corrupt;
      own.push_back(std::move(*fields));
    }
  Schema expected;
  if (isam::Status st = expectedSchema(tmpl, keyLength, templateText, own, expected)) return st;
  return found == expected ? isam::Status(Ok) : isam::Status(Corrupt);
}

} // namespace isam::detail
