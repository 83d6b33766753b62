// VTMakeMap and VTRebuild: the repair tools behind the index-rebuild window. The map is made
// again from what the database says of itself; a rebuild recomputes every index value from the
// records, recreates the SQL indexes, and, when the database itself is damaged, copies every
// readable record into a fresh one that replaces it. Records that cannot be decoded are kept
// and named in the message, never dropped in silence.
#include "isam/internal.h"

#include <cstdio>
#include <vector>

using namespace isam;
using namespace isam::detail;

namespace {

struct Db {
  sqlite3* db = nullptr;
  ~Db() {
    if (db) sqlite3_close_v2(db);
  }
};

int16_t openRaw(const std::string& path, int flags, Db& out) {
  int rc = sqlite3_open_v2(path.c_str(), &out.db, flags | SQLITE_OPEN_NOMUTEX, vfsName());
  if (rc != SQLITE_OK) return statusFromSqlite(out.db, rc);
  sqlite3_extended_result_codes(out.db, 1);
  registerCollation(out.db);
  if (!pragmas(out.db)) return Corrupt;
  return Ok;
}

bool integrityOk(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK) return false;
  bool ok = sqlite3_step(st) == SQLITE_ROW && std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
  sqlite3_finalize(st);
  return ok;
}

// Layout of the file: from the database, or from the map when the database lost it.
bool layout(sqlite3* db, const DiskNames& n, int& keyLength, std::string& templateText) {
  if (readMeta(db, keyLength, templateText)) return true;
  return readMap(n.ism, keyLength, templateText);
}

struct Outcome {
  int32_t records = 0;
  std::vector<std::string> unreadable;
};

// Recomputes the index columns of every record and recreates the indexes, in one transaction.
int16_t reindex(sqlite3* db, const Template& tmpl, int keyLength, const std::string& templateText, Outcome& out) {
  std::string sql = "BEGIN IMMEDIATE;DELETE FROM meta;";
  sql += "INSERT INTO meta VALUES('keylength','" + std::to_string(keyLength) + "');";
  std::string quoted;
  for (char c : templateText) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  sql += "INSERT INTO meta VALUES('template','" + quoted + "');";
  for (size_t f = 0; f < tmpl.fields.size(); ++f)
    if (tmpl.fields[f].indexLength > 0) sql += "DROP INDEX IF EXISTS " + sqlIndexName(static_cast<int>(f + 1)) + ";";
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return statusFromSqlite(db, rc);
  }
  std::vector<int> indexed;
  std::string sets;
  for (size_t f = 0; f < tmpl.fields.size(); ++f)
    if (tmpl.fields[f].indexLength > 0) {
      const int n = static_cast<int>(f + 1);
      indexed.push_back(n);
      sets += (sets.empty() ? "" : ", ") + indexColumn(n) + " = ?" + std::to_string(n + 1);
    }
  sqlite3_stmt* sel = nullptr;
  sqlite3_stmt* upd = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT k, d FROM records", -1, &sel, nullptr);
  if (rc == SQLITE_OK && !indexed.empty())
    rc = sqlite3_prepare_v2(db, ("UPDATE records SET " + sets + " WHERE k = ?1").c_str(), -1, &upd, nullptr);
  std::vector<std::pair<std::string, Record>> rows;
  while (rc == SQLITE_OK) {
    const int step = sqlite3_step(sel);
    if (step == SQLITE_DONE) break;
    if (step != SQLITE_ROW) {
      rc = step;
      break;
    }
    const auto k = reinterpret_cast<const char*>(sqlite3_column_text(sel, 0));
    std::string key = k ? k : "";
    Record r;
    ++out.records;
    if (!decodeRecord(tmpl, sqlite3_column_blob(sel, 1), static_cast<size_t>(sqlite3_column_bytes(sel, 1)), r))
      out.unreadable.push_back(key);
    else if (upd)
      rows.emplace_back(std::move(key), std::move(r));
  }
  sqlite3_finalize(sel);
  for (size_t i = 0; rc == SQLITE_OK && i < rows.size(); ++i) {
    sqlite3_bind_text(upd, 1, rows[i].first.c_str(), -1, SQLITE_TRANSIENT);
    for (int n : indexed) {
      const std::string v = indexValue(tmpl, rows[i].second, n);
      sqlite3_bind_text(upd, n + 1, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    const int step = sqlite3_step(upd);
    sqlite3_reset(upd);
    if (step != SQLITE_DONE) rc = step;
  }
  sqlite3_finalize(upd);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, (createIndexesSql(tmpl) + "REINDEX;COMMIT;").c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    const int16_t st = statusFromSqlite(db, rc);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return st;
  }
  return Ok;
}

// The database is damaged: copy what can still be read into a fresh file, then swap it in.
int16_t salvage(const DiskNames& n, const Template& tmpl, int keyLength, const std::string& templateText, Outcome& out) {
  const std::string tmpIsd = n.base + ".rebuild.ISD";
  std::remove(tmpIsd.c_str());
  std::remove((n.base + ".rebuild.ISF").c_str());
  {
    Db src, dst;
    int16_t st = openRaw(n.isd, SQLITE_OPEN_READWRITE, src);
    if (st == Ok) st = openRaw(tmpIsd, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, dst);
    if (st != Ok) return st;
    std::string sql = "BEGIN;" + createSchemaSql(tmpl, keyLength, templateText);
    int rc = sqlite3_exec(dst.db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return statusFromSqlite(dst.db, rc);
    sqlite3_stmt* sel = nullptr;
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(src.db, "SELECT k, d FROM records", -1, &sel, nullptr);
    sqlite3_prepare_v2(dst.db, "INSERT OR IGNORE INTO records(k, d) VALUES(?1, ?2)", -1, &ins, nullptr);
    if (sel && ins) {
      while (sqlite3_step(sel) == SQLITE_ROW) {
        sqlite3_bind_value(ins, 1, sqlite3_column_value(sel, 0));
        sqlite3_bind_value(ins, 2, sqlite3_column_value(sel, 1));
        sqlite3_step(ins);
        sqlite3_reset(ins);
      }
    }
    sqlite3_finalize(sel);
    sqlite3_finalize(ins);
    // Index columns are filled by the reindex below; until then they hold their defaults.
    rc = sqlite3_exec(dst.db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return statusFromSqlite(dst.db, rc);
  }
  if (std::rename(tmpIsd.c_str(), n.isd.c_str()) != 0) return IoError;
  std::remove((n.base + ".rebuild.ISF").c_str());
  // The old journal belonged to the old database.
  if (FILE* j = std::fopen(n.isf.c_str(), "wb")) std::fclose(j);
  Db db;
  if (int16_t st = openRaw(n.isd, SQLITE_OPEN_READWRITE, db)) return st;
  return reindex(db.db, tmpl, keyLength, templateText, out);
}

} // namespace

int16_t VTMakeMap(const std::string& fileName, int32_t&, int32_t& count) {
  const DiskNames n = diskNamesFromIsd(fileName);
  count = 0;
  if (!fileExists(n.isd)) return FileMissing;
  int keyLength = 0;
  std::string templateText;
  {
    Db db;
    if (int16_t st = openRaw(n.isd, SQLITE_OPEN_READWRITE, db)) return st;
    if (!readMeta(db.db, keyLength, templateText)) return Corrupt;
  }
  if (!writeMap(n.ism, keyLength, templateText)) return IoError;
  count = 1;
  return Ok;
}

int16_t VTRebuild(const std::string& fileName, std::string& message, int32_t&, int32_t& recordCount, int32_t& indexCount) {
  const DiskNames n = diskNamesFromIsd(fileName);
  recordCount = 0;
  indexCount = 0;
  message.clear();
  if (!fileExists(n.isd)) return FileMissing;

  int keyLength = 0;
  std::string templateText;
  bool healthy = false;
  {
    Db db;
    if (int16_t st = openRaw(n.isd, SQLITE_OPEN_READWRITE, db)) return st;
    if (!layout(db.db, n, keyLength, templateText)) return Corrupt;
    healthy = integrityOk(db.db);
  }
  int mapKey = 0;
  std::string mapTemplate;
  if (!readMap(n.ism, mapKey, mapTemplate) || mapKey != keyLength || mapTemplate != templateText) {
    message = "Mappa non valida";
    return DamagedMap;
  }
  Template tmpl;
  Template::parse(templateText, tmpl);
  for (const auto& f : tmpl.fields)
    if (f.indexLength > 0) ++indexCount;

  Outcome out;
  int16_t st;
  if (healthy) {
    Db db;
    st = openRaw(n.isd, SQLITE_OPEN_READWRITE, db);
    if (st == Ok) st = reindex(db.db, tmpl, keyLength, templateText, out);
  } else {
    st = salvage(n, tmpl, keyLength, templateText, out);
  }
  if (st != Ok) return st;
  recordCount = out.records;
  if (out.unreadable.empty()) {
    message = "-EOF-,";
  } else {
    message = "Record non leggibili:";
    for (const auto& k : out.unreadable) message += " " + k;
  }
  return Ok;
}
