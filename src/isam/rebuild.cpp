// VTMakeMap and VTRebuild: the repair tools behind the index-rebuild window. The map is made
// again from what the database says of itself; a rebuild recomputes every index value from the
// records and recreates the SQL indexes, and, when the database itself is damaged, copies every
// record it can read from the pages into a fresh file that replaces it. Records that cannot be
// decoded are kept and named in the message, never dropped in silence; records that could not be
// read at all are named as closely as the damage allows, the status says so, and the damaged
// file set is kept aside under a name the program never opens.
#include "isam/internal.h"
#include "isam/salvage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <set>
#include <unistd.h>
#include <vector>

using namespace isam;
using namespace isam::detail;

namespace {

struct Db {
  sqlite3* db = nullptr;
  ~Db() { sqlite3_close_v2(db); } // a null connection closes as a no-op
};

isam::Status openRaw(const std::string& path, int flags, Db& out) {
  int rc = sqlite3_open_v2(path.c_str(), &out.db, flags | SQLITE_OPEN_NOMUTEX, vfsName());
  if (rc != SQLITE_OK) return statusFromSqlite(out.db, rc);
  sqlite3_extended_result_codes(out.db, 1);
  registerEngineSql(out.db);
  if (!pragmas(out.db)) return Corrupt;
  return Ok;
}

struct Outcome {
  std::string failureText; // where a failure happened, for the message: the status says why
  int32_t records = 0;
  std::vector<std::string> unreadable;
  std::string lossText; // what a salvage could not read and where the damaged file was kept
};

// Recomputes the index columns of every record and recreates the indexes, in one transaction.
isam::Status reindex(sqlite3* db, const Template& tmpl, int keyLength, const std::string& templateText, Outcome& out) {
  std::string sql = "BEGIN IMMEDIATE;DELETE FROM meta;";
  sql += "INSERT INTO meta VALUES('keylength','" + std::to_string(keyLength) + "');";
  std::string quoted;
  for (char c : templateText) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  sql += "INSERT INTO meta VALUES('template','" + quoted + "');";
  const std::vector<int> indexed = indexedFields(tmpl);
  std::string sets;
  for (const int n : indexed) {
    sets += (sets.empty() ? "" : ", ") + indexColumn(n) + " = ?" + std::to_string(n + 1);
    sql += "DROP INDEX IF EXISTS " + sqlIndexName(n) + ";";
  }
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return statusFromSqlite(db, rc);
  }
  sqlite3_stmt* sel = nullptr;
  sqlite3_stmt* upd = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT k, d FROM records", -1, &sel, nullptr);
  if (rc == SQLITE_OK && !indexed.empty())
    rc = sqlite3_prepare_v2(db, ("UPDATE records SET " + sets + " WHERE k = ?1").c_str(), -1, &upd, nullptr);
  std::vector<std::pair<std::string, Record>> rows;
  isam::Status read = Ok;
  if (rc == SQLITE_OK)
    read = stepRecords(
        db, sel, tmpl,
        [&](const std::string& key, const Record& r) {
          ++out.records;
          if (upd) rows.emplace_back(key, r);
          return true;
        },
        [&](const std::string& key) {
          ++out.records;
          out.unreadable.push_back(key);
        });
  sqlite3_finalize(sel);
  if (read != Ok && read != Corrupt) {
    sqlite3_finalize(upd);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return read;
  }
  for (size_t i = 0; rc == SQLITE_OK && i < rows.size(); ++i) {
    bindText(upd, 1, rows[i].first);
    for (int n : indexed) bindText(upd, n + 1, indexValue(tmpl, rows[i].second, n));
    const int step = sqlite3_step(upd);
    sqlite3_reset(upd);
    if (step != SQLITE_DONE) rc = step;
  }
  sqlite3_finalize(upd);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, (createIndexesSql(tmpl) + "REINDEX;COMMIT;").c_str(), nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return Ok;
  const isam::Status st = statusFromSqlite(db, rc);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return st;
}

std::map<std::string, uint32_t> schemaRoots(sqlite3* db) {
  std::map<std::string, uint32_t> roots;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name, rootpage FROM sqlite_schema WHERE rootpage > 0", -1, &st, nullptr) != SQLITE_OK)
    return roots;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const auto name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (name) roots[name] = static_cast<uint32_t>(sqlite3_column_int64(st, 1));
  }
  sqlite3_finalize(st);
  // A schema read only in part could name a wrong root: trust none of it then.
  if (rc != SQLITE_DONE) roots.clear();
  return roots;
}

bool copyFile(const std::string& from, const std::string& to) {
  const int in = openPlainFile(from, O_RDONLY);
  if (in < 0) return errno == ENOENT;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  bool ok = out >= 0;
  char buf[65536];
  for (ssize_t n; ok && (n = ::read(in, buf, sizeof buf)) != 0;) ok = n > 0 && ::write(out, buf, static_cast<size_t>(n)) == n;
  if (out >= 0) {
    ok = ::fsync(out) == 0 && ok;
    ::close(out);
  }
  ::close(in);
  return ok;
}

std::string quoted(const std::string& key) { return '"' + key + '"'; }

// "pagine 40-45 (chiavi tra "a" e "b")" for each run of consecutive lost pages.
std::string lostPagesText(std::vector<SalvageResult::LostPage> lost) {
  std::sort(lost.begin(), lost.end(), [](const auto& a, const auto& b) { return a.page < b.page; });
  std::string out;
  for (size_t i = 0; i < lost.size();) {
    size_t j = i;
    std::optional<std::string> low = lost[i].low, high = lost[i].high;
    bool openLow = !low, openHigh = !high;
    while (j + 1 < lost.size() && lost[j + 1].page <= lost[j].page + 1) {
      ++j;
      const auto& l = lost[j];
      if (!l.low) openLow = true;
      else if (!openLow && compareKeys(*l.low, *low) < 0) low = l.low;
      if (!l.high) openHigh = true;
      else if (!openHigh && compareKeys(*l.high, *high) > 0) high = l.high;
    }
    if (!out.empty()) out += ", ";
    out += lost[i].page == lost[j].page ? "pagina " + std::to_string(lost[i].page)
                                        : "pagine " + std::to_string(lost[i].page) + "-" + std::to_string(lost[j].page);
    if (!openLow && !openHigh) out += " (chiavi tra " + quoted(*low) + " e " + quoted(*high) + ")";
    else if (!openLow) out += " (chiavi dopo " + quoted(*low) + ")";
    else if (!openHigh) out += " (chiavi prima di " + quoted(*high) + ")";
    i = j + 1;
  }
  return out;
}

// The first twenty items, then how many more.
template <typename T, typename Text>
std::string shortList(const std::vector<T>& items, const char* separator, Text text) {
  constexpr size_t kShown = 20;
  std::string out;
  for (size_t i = 0; i < items.size() && i < kShown; ++i) out += (i ? separator : "") + text(items[i]);
  if (items.size() > kShown) out += " e altre " + std::to_string(items.size() - kShown);
  return out;
}

std::string keysText(const std::vector<std::string>& keys) { return shortList(keys, " ", quoted); }

std::string pageNumbersText(const std::vector<uint32_t>& pages) {
  return shortList(pages, ", ", [](uint32_t page) { return std::to_string(page); });
}

// Why a file could not be made, in the operator's words, from the status the system's refusal
// maps to (statusFromErrno).
std::string reasonOf(isam::Status status) {
  switch (status.code()) {
    case NoPermission: return "permesso negato";
    case ReadOnly: return "il disco è in sola lettura";
    case DiskFull: return "il disco è pieno";
    case TooManyFiles: return "troppi file aperti";
    case OutOfMemory: return "la memoria non basta";
    default: return "errore di lettura o scrittura sul disco";
  }
}

// Copies every record that can still be read into a fresh file, index values made again from
// the records, and puts it in the damaged file's place. The damaged file set is kept beside it
// whenever anything could not be read, so a rebuild never makes things worse.
isam::Status salvage(const DiskNames& n, const Template& tmpl, int keyLength, const std::string& templateText,
                const std::map<std::string, uint32_t>& roots, Outcome& out) {
  SalvageResult found;
  if (!salvagePages(n.isd, tmpl, roots, found)) return IoError;

  const std::string scratch = n.isd + "-rebuild";
  std::remove(scratch.c_str());
  // The scratch is made here before SQLite opens it: refused a file to write, SQLite tries it for
  // reading and says it is missing, which would send the operator after the data file. Said so,
  // the folder the copy could not be made in and why.
  if (const int fd = openPlainFile(scratch, O_RDWR | O_CREAT | O_EXCL, 0666); fd >= 0) {
    ::close(fd);
  } else {
    const isam::Status st = statusFromErrno(errno);
    out.failureText = "Impossibile creare la copia di lavoro " + fileNameOf(scratch) + " nella cartella " +
                      folderOf(scratch) + ": " + reasonOf(st);
    return st;
  }
  isam::Status st = Ok;
  {
    Db dst;
    st = openRaw(scratch, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, dst);
    if (st == Ok && !reserveChecksumBytes(dst.db)) st = statusFromSqlite(dst.db, sqlite3_errcode(dst.db));
    const std::vector<int> indexed = indexedFields(tmpl);
    std::string cols = "k, d", marks = "?1, ?2";
    for (const int field : indexed) {
      cols += ", " + indexColumn(field);
      marks += ", ?" + std::to_string(field + 2);
    }
    // No journal for a file nobody else sees; it takes the damaged file's place only whole.
    const std::string schema =
        "PRAGMA journal_mode=OFF;" + std::string(kNoAutoVacuum) + "BEGIN;" + createSchemaSql(tmpl, keyLength, templateText);
    int rc = st == Ok ? sqlite3_exec(dst.db, schema.c_str(), nullptr, nullptr, nullptr) : SQLITE_OK;
    sqlite3_stmt* ins = nullptr;
    if (st == Ok && rc == SQLITE_OK)
      rc = sqlite3_prepare_v2(dst.db, ("INSERT OR IGNORE INTO records(" + cols + ") VALUES(" + marks + ")").c_str(), -1,
                              &ins, nullptr);
    Record r;
    for (size_t i = 0; st == Ok && rc == SQLITE_OK && i < found.records.size(); ++i) {
      const auto& [key, blob] = found.records[i];
      const bool readable = decodeRecord(tmpl, blob.data(), blob.size(), r);
      bindText(ins, 1, key);
      sqlite3_bind_blob(ins, 2, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
      for (int field : indexed) bindText(ins, field + 2, readable ? indexValue(tmpl, r, field) : std::string());
      const int step = sqlite3_step(ins);
      sqlite3_reset(ins);
      if (step != SQLITE_DONE) rc = step;
    }
    sqlite3_finalize(ins);
    if (st == Ok && rc == SQLITE_OK) rc = sqlite3_exec(dst.db, "COMMIT", nullptr, nullptr, nullptr);
    if (st == Ok && rc != SQLITE_OK) st = statusFromSqlite(dst.db, rc);
  }
  if (st != Ok) {
    std::remove(scratch.c_str());
    return st == IoError && errno == ENOSPC ? isam::Status(DiskFull) : st;
  }

  std::set<std::string> have;
  for (const auto& rec : found.records) have.insert(rec.first);
  std::vector<std::string> lostKeys;
  for (const auto& k : found.indexedKeys)
    if (!have.count(k)) lostKeys.push_back(k);
  std::sort(lostKeys.begin(), lostKeys.end(), [](const auto& a, const auto& b) { return compareKeys(a, b) < 0; });
  const bool lost = !found.lost.empty() || !lostKeys.empty();

  // The damaged set goes aside first: links for the data and its journal (a journal may be as
  // large as the data, or be no plain file at all: linked, it is kept as it is without a byte
  // read), a copy of the map (rewritten in place, never replaced); then an empty journal, so no journal of the damaged data is ever played into the copy; then the
  // copy takes the data's name in one rename. A crash anywhere leaves the damaged file or the
  // copy in place, never neither.
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::string suffix = std::string(".guasto-") + stamp;
  for (int i = 2; fileExists(n.isd + suffix); ++i) suffix = std::string(".guasto-") + stamp + "-" + std::to_string(i);
  const std::string asideIsd = n.isd + suffix, asideIsf = n.isf + suffix, asideIsm = n.ism + suffix;
  const auto linkOrCopy = [](const std::string& from, const std::string& to) {
    return ::link(from.c_str(), to.c_str()) == 0 || copyFile(from, to);
  };
  bool aside = linkOrCopy(n.isd, asideIsd) && linkOrCopy(n.isf, asideIsf) && copyFile(n.ism, asideIsm);
  const std::string emptyJournal = n.isf + "-rebuild";
  if (aside) {
    const int fd = ::open(emptyJournal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    aside = fd >= 0 && ::close(fd) == 0 && std::rename(emptyJournal.c_str(), n.isf.c_str()) == 0;
  }
  if (!aside || std::rename(scratch.c_str(), n.isd.c_str()) != 0) {
    const isam::Status failure = statusFromErrno(errno);
    for (const auto& p : {scratch, emptyJournal, asideIsd, asideIsf, asideIsm}) std::remove(p.c_str());
    return failure;
  }
  // The rebuilt file stands in the place of the damaged one; a folder the disk would not sync may
  // lose that to a power cut: made, not confirmed.
  const isam::Status made = syncFolderOf(n.isd) ? isam::Status(Ok) : isam::Status(NotConfirmed);

  out.records = static_cast<int32_t>(found.records.size());
  out.unreadable = found.unreadable;
  if (!lost) {
    // Every record of the tree was read: the copy holds all of the file, the damaged set is
    // of no further use.
    for (const auto& p : {asideIsd, asideIsf, asideIsm}) std::remove(p.c_str());
    return made;
  }
  out.lossText = "Record persi:";
  if (!found.lost.empty()) out.lossText += " " + lostPagesText(found.lost);
  if (!lostKeys.empty()) out.lossText += (found.lost.empty() ? " chiavi " : "; chiavi ") + keysText(lostKeys);
  out.lossText += "; originale conservato in " + fileNameOf(asideIsd);
  return made;
}

} // namespace

isam::Status VTMakeMap(const std::string& fileName, int32_t&, int32_t& count) {
  const DiskNames n = diskNamesFromIsd(fileName);
  count = 0;
  if (!fileExists(n.isd)) return FileMissing;
  int keyLength = 0;
  std::string templateText;
  {
    Db db;
    if (isam::Status st = openRaw(n.isd, SQLITE_OPEN_READWRITE, db)) return st;
    // The layout of a meta table that is the engine's, whatever else the file holds: a schema
    // refused past the meta table still names the layout. Without one, why it was refused.
    const isam::Status schema = checkOwnSchema(db.db, keyLength, templateText);
    if (keyLength <= 0) return schema != Ok ? schema : isam::Status(Corrupt);
  }
  if (!writeMap(n.ism, keyLength, templateText)) return statusFromErrno(errno);
  count = 1;
  return Ok;
}

isam::Status VTRebuild(const std::string& fileName, std::string& message, int32_t&, int32_t& recordCount, int32_t& indexCount) {
  isam::RebuildFindings findings;
  return VTRebuild(fileName, message, recordCount, indexCount, findings);
}

isam::Status VTRebuild(const std::string& fileName, std::string& message, int32_t& recordCount, int32_t& indexCount,
                  isam::RebuildFindings& findings) {
  const DiskNames n = diskNamesFromIsd(fileName);
  recordCount = 0;
  indexCount = 0;
  message.clear();
  findings = {};
  if (!fileExists(n.isd)) return FileMissing;

  int keyLength = 0;
  std::string templateText;
  bool metaOk = false, healthy = false;
  std::map<std::string, uint32_t> roots;
  std::vector<uint32_t> failing; // pages whose checksum fails, free ones included
  {
    Db db;
    const isam::Status st = openRaw(n.isd, SQLITE_OPEN_READWRITE, db);
    // A file whose first page is damaged cannot even be opened: it is salvaged from its pages
    // with the layout its map gives.
    if (st != Ok && st != Corrupt) return st;
    if (db.db)
      if (const isam::Status checked = pagesFailingChecksum(db.db, "main", failing); checked != Ok) return checked;
    if (st == Ok) {
      // The layout is taken only from a meta table that is the engine's. A file holding more
      // than the engine's schema (a trigger would fire at the reindex's updates) or less is
      // copied record by record into a new one.
      const isam::Status schema = checkOwnSchema(db.db, keyLength, templateText);
      metaOk = keyLength > 0;
      healthy = schema == Ok && failing.empty() && integrityOk(db.db);
      if (!healthy) roots = schemaRoots(db.db);
    }
  }
  int mapKey = 0;
  std::string mapTemplate;
  const isam::Status map = readMap(n.ism, mapKey, mapTemplate);
  if (map != Ok && map != DamagedMap) return map;
  const bool mapOk = map == Ok;
  if (!metaOk) {
    if (!mapOk) return Corrupt;
    keyLength = mapKey;
    templateText = mapTemplate;
  } else if (!mapOk || mapKey != keyLength || mapTemplate != templateText) {
    message = "Mappa non valida";
    return DamagedMap;
  }
  Template tmpl;
  if (!Template::parse(templateText, tmpl)) return Corrupt;
  indexCount = int32_t(indexedFields(tmpl).size());

  Outcome out;
  isam::Status st;
  if (healthy) {
    {
      Db db;
      st = openRaw(n.isd, SQLITE_OPEN_READWRITE, db);
      if (st == Ok) st = reindex(db.db, tmpl, keyLength, templateText, out);
      // The rebuild is a writable opening like any other: pages past the count go.
      if (st == Ok) cutPagesPastCount(db.db);
    }
    // A file made before pages carried checksums gains them with its rebuild (the copy a salvage
    // makes has them from the start).
    if (st == Ok) addPageChecksums(n.isd);
  } else {
    st = salvage(n, tmpl, keyLength, templateText, roots, out);
  }
  // Made, but not confirmed by the disk, is made: what it found is told all the same.
  if (st != Ok && st != NotConfirmed) {
    message = out.failureText;
    return st;
  }
  recordCount = out.records;
  findings.damagedPages = !failing.empty();
  findings.unreadableRecords = !out.unreadable.empty();
  findings.lostRecords = !out.lossText.empty();
  // Everything else the rebuild found, after what it lost: the pages whose checksum failed (free
  // ones too: nothing was lost with them, but the disk under the file is suspect) and the
  // records it kept without being able to decode them.
  std::vector<std::string> found;
  if (!failing.empty()) found.push_back("Pagine danneggiate: " + pageNumbersText(failing));
  if (!out.unreadable.empty()) {
    std::string unreadable = "Record non leggibili:";
    for (const auto& k : out.unreadable) unreadable += " " + k;
    found.push_back(unreadable);
  }
  if (!out.lossText.empty()) found.insert(found.begin(), out.lossText);
  for (const std::string& part : found) message += (message.empty() ? "" : "; ") + part;
  if (!out.lossText.empty()) return Corrupt;
  if (message.empty()) message = "-EOF-,";
  return st;
}
