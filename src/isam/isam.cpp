// The Vmx* calls over SQLite. One handle is one connection plus one descriptor on the map file
// (for record locks) plus a position per index kept as values, so rewriting or deleting the
// record under a walk never breaks it.
#include "isam/file_check.h"
#include "isam/internal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace isam;
using namespace isam::detail;

namespace {

struct Position {
  enum Kind { BeforeFirst, AfterLast, At, Before } kind = BeforeFirst;
  std::string value; // index value (At, Before)
  std::string key;   // primary key (At)
};

// A walk reads ahead a batch of entries in one query and serves the following steps from it
// while the database's change counter shows that nobody (this process or another) has
// committed since. Starting a read transaction costs several system calls; the counter check
// costs one, which is what makes long walks fast.
struct WalkBatch {
  int index = -1;
  int mode = 0;
  uint32_t counter = 0;
  struct Row {
    std::string value, key, blob;
  };
  std::vector<Row> rows;
  size_t next = 0;      // rows already served
  bool reachedEnd = false;
  void clear() {
    index = -1;
    rows.clear();
    next = 0;
  }
};

constexpr int kBatchRows = 128;

// Prepared statements of one index, made when the index is first used.
struct IndexStatements {
  sqlite3_stmt* find = nullptr;
  sqlite3_stmt* first = nullptr;
  sqlite3_stmt* last = nullptr;
  sqlite3_stmt* nextBefore = nullptr;
  sqlite3_stmt* prevBefore = nullptr;
  sqlite3_stmt* batchNext = nullptr;
  sqlite3_stmt* batchPrev = nullptr;
};

struct OpenFile {
  sqlite3* db = nullptr;     // the connection statements run on: its own, or its unit's
  sqlite3* ownDb = nullptr;
  std::string schema = "main"; // the file's name on `db`
  std::string isd;
  std::string ism;
  int lockFd = -1;
  // The data file the connection opened, told from a file put at its path later.
  dev_t isdDevice = 0;
  ino_t isdInode = 0;
  ReaderGate gate;
  RecordLocks locks;
  Template tmpl;
  std::string templateText;
  int keyLength = 0;
  std::vector<int> indexedFields;
  std::map<int, Position> positions;
  std::map<int, IndexStatements> statements;
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* update = nullptr;
  sqlite3_stmt* remove = nullptr;
  bool inTransaction = false;
  // The first failure that ended a bulk transaction behind the caller's back; every later call
  // in that transaction reports it until the caller ends the transaction.
  isam::Status failed = Ok;
  // Why its write statements could not be made again when a unit handed it back: the unit's
  // commit stands, so this handle's later writes answer it instead.
  isam::Status unwritable = Ok;
  WalkBatch batch;
  int readHolds = 0;          // holdReads calls not yet released
  int streamedScans = 0;      // scans stepping a statement of this handle now (StreamedScan)
  int scansInTransaction = 0; // those of them begun inside the bulk transaction
  bool heldTransaction = false; // the read transaction a hold began, still open
  std::map<std::string, sqlite3_stmt*> scanStatements;
  std::set<std::string> attempted; // the engine's own indexes this handle has tried to make
  uint64_t opening = 0;            // HandleParts::opening

  void finalizeStatements() {
    for (auto& [_, s] : statements)
      for (auto st : {s.find, s.first, s.last, s.nextBefore, s.prevBefore, s.batchNext, s.batchPrev})
        sqlite3_finalize(st);
    statements.clear();
    for (auto st : {insert, upsert, update, remove}) sqlite3_finalize(st);
    insert = upsert = update = remove = nullptr;
    for (auto& [_, st] : scanStatements) sqlite3_finalize(st);
    scanStatements.clear();
  }
  ~OpenFile() {
    finalizeStatements();
    if (ownDb) sqlite3_close_v2(ownDb);
    if (lockFd >= 0) ::close(lockFd);
  }
};

std::vector<std::unique_ptr<OpenFile>> handles;
uint64_t openings = 0; // the last HandleParts::opening given

OpenFile* fileOf(int32_t handle) {
  if (handle <= 0 || static_cast<size_t>(handle) > handles.size()) return nullptr;
  return handles[static_cast<size_t>(handle - 1)].get();
}

bool isIndex(const OpenFile& f, int index) {
  return index == 0 || std::binary_search(f.indexedFields.begin(), f.indexedFields.end(), index);
}

isam::Status prepare(OpenFile& f, const std::string& sql, sqlite3_stmt** st) {
  if (*st) return Ok;
  const int rc = sqlite3_prepare_v3(f.db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
  return rc == SQLITE_OK ? isam::Status(Ok) : statusFromSqlite(f.db, rc);
}

isam::Status statementsFor(OpenFile& f, int index, IndexStatements*& out) {
  if (auto it = f.statements.find(index); it != f.statements.end() && it->second.batchPrev) {
    out = &it->second;
    return Ok;
  }
  IndexStatements& s = f.statements[index];
  const std::string c = index == 0 ? "k" : indexColumn(index);
  const std::string sel = "SELECT k, d, " + c + " FROM " + f.schema + ".records ";
  const std::string asc = " ORDER BY " + c + (index == 0 ? "" : ", k") + " LIMIT 1";
  const std::string desc = " ORDER BY " + c + " DESC" + (index == 0 ? "" : ", k DESC") + " LIMIT 1";
  const std::string after = index == 0 ? "WHERE k > ?1" : "WHERE (" + c + ", k) > (?1, ?2)";
  const std::string before = index == 0 ? "WHERE k < ?1" : "WHERE (" + c + ", k) < (?1, ?2)";
  isam::Status st = Ok;
  if (!st) st = prepare(f, sel + "WHERE " + c + " = ?1" + asc, &s.find);
  if (!st) st = prepare(f, sel + asc, &s.first);
  if (!st) st = prepare(f, sel + desc, &s.last);
  if (!st) st = prepare(f, sel + "WHERE " + c + " >= ?1" + asc, &s.nextBefore);
  if (!st) st = prepare(f, sel + "WHERE " + c + " < ?1" + desc, &s.prevBefore);
  const std::string limit = " LIMIT " + std::to_string(kBatchRows);
  auto batch = [&](const std::string& sql) { return sql.substr(0, sql.size() - std::string(" LIMIT 1").size()) + limit; };
  if (!st) st = prepare(f, batch(sel + after + asc), &s.batchNext);
  if (!st) st = prepare(f, batch(sel + before + desc), &s.batchPrev);
  out = &s;
  return st;
}

std::string columnText(sqlite3_stmt* st, int i) {
  const auto p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
  return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, i))) : std::string();
}

// Runs a one-row select; on a row decodes it. Returns Ok, NotFound or a failure.
isam::Status fetch(OpenFile& f, sqlite3_stmt* st, std::string& value, std::string& key, Record& record) {
  const int rc = sqlite3_step(st);
  isam::Status result;
  if (rc == SQLITE_ROW) {
    // The entry's place is given even when its record cannot be decoded, so a walk can pass it.
    key = columnText(st, 0);
    value = columnText(st, 2);
    result = decodeRecord(f.tmpl, sqlite3_column_blob(st, 1), static_cast<size_t>(sqlite3_column_bytes(st, 1)), record)
                 ? isam::Status(Ok)
                 : isam::Status(Corrupt);
  } else if (rc == SQLITE_DONE) {
    result = NotFound;
  } else {
    result = statusFromSqlite(f.db, rc);
  }
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return result;
}

// Whether the data file at the path is no longer the one `f` opened, or is gone.
bool dataFileReplaced(const OpenFile& f) {
  struct stat data {};
  return ::stat(f.isd.c_str(), &data) != 0 || data.st_dev != f.isdDevice || data.st_ino != f.isdInode;
}

// Whether a read that begins a read of its own (none is open on the connection) would read a
// data file that is no longer the one at its path, or whose path is gone: the books another
// workstation replaced. One stat of the path, against the locks, the journal's look and the
// header's read that beginning the read costs SQLite; a read inside a transaction, a hold or a
// unit reads the state its beginning was checked against.
bool readsReplacedFile(const OpenFile& f) { return sqlite3_get_autocommit(f.db) && dataFileReplaced(f); }

// One step of a walk from the position `pos` (At), through the read-ahead batch.
isam::Status batchStep(OpenFile& f, IndexStatements& s, int index, int mode, const Position& pos, std::string& value,
                  std::string& key, Record& record) {
  WalkBatch& b = f.batch;
  // Each step, not only a batch's read: rows read ahead from a file replaced since are the old books.
  if (readsReplacedFile(f)) return Replaced;
  uint32_t counter = 0;
  // Outside a transaction the connection reads the file itself; inside one (or a unit) the
  // counter on disk says nothing about what this connection sees.
  const bool ownView = !f.inTransaction && f.db == f.ownDb;
  const bool usable = ownView && fileChangeCounter(f.db, "main", counter) && b.index == index && b.mode == mode &&
                      b.counter == counter && b.next > 0 && b.rows[b.next - 1].value == pos.value &&
                      b.rows[b.next - 1].key == pos.key;
  if (!usable) {
    b.clear();
    sqlite3_stmt* st = mode == Next ? s.batchNext : s.batchPrev;
    bindText(st, 1, pos.value);
    if (index != 0) bindText(st, 2, pos.key);
    int rc;
    bool haveCounter = false;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      // Read under the query's own shared lock: a killed writer's raised counter has been rolled
      // back by now, so the batch is labelled with the state it was read from.
      if (b.rows.empty()) haveCounter = ownView && fileChangeCounter(f.db, "main", counter);
      const auto blob = static_cast<const char*>(sqlite3_column_blob(st, 1));
      b.rows.push_back({columnText(st, 2), columnText(st, 0),
                        std::string(blob ? blob : "", static_cast<size_t>(sqlite3_column_bytes(st, 1)))});
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE) {
      b.clear();
      return statusFromSqlite(f.db, rc);
    }
    b.index = haveCounter ? index : -1;
    b.mode = mode;
    b.counter = counter;
    b.reachedEnd = b.rows.size() < static_cast<size_t>(kBatchRows);
  }
  if (b.next >= b.rows.size()) {
    if (!b.reachedEnd) {
      // The batch ran out mid-walk: start a new one from the last row served.
      Position last{Position::At, b.rows.back().value, b.rows.back().key};
      b.clear();
      return batchStep(f, s, index, mode, last, value, key, record);
    }
    return NotFound;
  }
  const WalkBatch::Row& row = b.rows[b.next++];
  value = row.value;
  key = row.key;
  return decodeRecord(f.tmpl, row.blob.data(), row.blob.size(), record) ? isam::Status(Ok) : isam::Status(Corrupt);
}

// Ends the read transaction a hold began, before anything that needs the connection without it.
// It only read, so its end writes nothing.
void endHeldReads(OpenFile& f) {
  if (!f.heldTransaction) return;
  f.heldTransaction = false;
  if (!sqlite3_get_autocommit(f.db)) sqlite3_exec(f.db, "COMMIT", nullptr, nullptr, nullptr);
}

bool validKey(const OpenFile& f, const std::string& key) {
  return !key.empty() && utf8Length(key) <= static_cast<size_t>(f.keyLength);
}

// Names a create builds its files under before they take their places: never opened by the
// program, never matched by "*.IS?", cleared by the next create or kill of the file.
std::vector<std::string> createScratchNames(const DiskNames& n) { return {n.isd + "-new", n.isf + "-new", n.ism + "-new"}; }

isam::Status prepareWrites(OpenFile& f) {
  std::string cols = "k, d", marks = "?1, ?2", sets = "d = ?2";
  for (int field : f.indexedFields) {
    const std::string c = indexColumn(field), m = "?" + std::to_string(field + 2);
    cols += ", " + c;
    marks += ", " + m;
    sets += ", " + c + " = " + m;
  }
  const std::string table = f.schema + ".records";
  isam::Status st = prepare(f, "INSERT INTO " + table + "(" + cols + ") VALUES(" + marks + ")", &f.insert);
  if (!st) st = prepare(f, "INSERT OR REPLACE INTO " + table + "(" + cols + ") VALUES(" + marks + ")", &f.upsert);
  if (!st) st = prepare(f, "UPDATE " + table + " SET " + sets + " WHERE k = ?1", &f.update);
  if (!st) st = prepare(f, "DELETE FROM " + table + " WHERE k = ?1", &f.remove);
  return st;
}

// What a call must return at once: the first failure of the bulk transaction or unit it belongs
// to, or a refusal of the open unit. A write outside any transaction first lets waiting readers in.
isam::Status callRefusal(int32_t handle, OpenFile& f, bool write) {
  if (f.failed) return f.failed;
  if (write && f.unwritable) return f.unwritable;
  if (isam::Status st = unitRefusal(handle, f.isd, write)) return st;
  if (write && !f.inTransaction && f.db == f.ownDb) yieldToWaitingReaders(f.lockFd);
  return Ok;
}

// A failed statement may have taken the whole transaction with it. A refused key leaves the
// transaction whole; anything else (a full disk, an I/O error) leaves it in a state nobody should
// commit, whether or not SQLite already rolled it back, and what follows must not pass for part
// of it.
void statementFailed(int32_t handle, OpenFile& f, isam::Status st) {
  const bool gone = sqlite3_get_autocommit(f.db) || (st != Duplicate && st != NotFound);
  if (f.inTransaction && !f.failed && gone) f.failed = st;
  if (gone) unitStatementFailed(handle, f.db, st);
}

// Clears a journal that is not empty although no transaction owns it (left cold by a killed
// process): only while holding the write lock, after SQLite has rolled back a hot one, and only
// when nobody else is writing. A cold journal was never synced, so its file was never written:
// emptying it loses nothing, even when it names a unit's super-journal (which the caller settles
// next).
void clearColdJournal(sqlite3* db, const std::string& isf, ReaderGate& gate) {
  struct stat st;
  if (::stat(isf.c_str(), &st) != 0 || st.st_size == 0) return;
  sqlite3_busy_handler(db, nullptr, nullptr);
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
    if (::stat(isf.c_str(), &st) == 0 && st.st_size > 0) {
      const int fd = ::open(isf.c_str(), O_RDWR | O_CLOEXEC);
      if (fd >= 0) {
        if (::ftruncate(fd, 0) == 0) ::fdatasync(fd);
        ::close(fd);
      }
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  installBusyHandler(db, &gate);
}

} // namespace

namespace isam::detail {

isam::Status openDatabase(const std::string& isd, int flags, sqlite3** out, ReaderGate* gate) {
  sqlite3* db = nullptr;
  forgetRefusedWriteOpening();
  int rc = sqlite3_open_v2(isd.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, vfsName());
  if (rc != SQLITE_OK) {
    const isam::Status st = statusFromSqlite(db, rc);
    sqlite3_close_v2(db);
    return st;
  }
  sqlite3_extended_result_codes(db, 1);
  registerEngineSql(db);
  if (!pragmas(db, gate)) {
    const isam::Status st = statusFromSqlite(db, sqlite3_errcode(db));
    sqlite3_close_v2(db);
    return st == Ok ? isam::Status(IoError) : st;
  }
  *out = db;
  return Ok;
}

isam::Status openForWriting(sqlite3*& db, const std::function<isam::Status()>& open, const std::function<bool()>& readOnly) {
  for (int tries = 1;; ++tries) {
    const isam::Status st = open();
    if (st != Ok || !readOnly()) return st;
    const int refused = refusedWriteOpening();
    sqlite3_close_v2(db);
    db = nullptr;
    if (tries == 2) return readOnlyOpeningStatus(refused);
  }
}

sqlite3_file* openFileOf(sqlite3* db, const char* schema) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, schema, SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
    return nullptr;
  return file;
}

bool fileChangeCounter(sqlite3* db, const char* schema, uint32_t& out) {
  sqlite3_file* const file = openFileOf(db, schema);
  if (!file) return false;
  unsigned char b[4];
  if (file->pMethods->xRead(file, b, 4, DatabaseHeader::kChangeCounterAt) != SQLITE_OK) return false;
  out = bigEndian32(b);
  return true;
}

bool handleInfo(int32_t handle, HandleInfo& out) {
  OpenFile* f = fileOf(handle);
  if (!f) return false;
  out.isd = f->isd;
  out.lockFd = f->lockFd;
  out.inTransaction = f->inTransaction;
  return true;
}

namespace {

isam::Status switchConnection(OpenFile& f, sqlite3* db, const std::string& schema) {
  endHeldReads(f);
  f.finalizeStatements();
  f.batch.clear();
  f.db = db;
  f.schema = schema;
  return prepareWrites(f);
}

} // namespace

isam::Status useConnection(int32_t handle, sqlite3* db, const std::string& schema) {
  OpenFile* f = fileOf(handle);
  if (!f) return BadHandle;
  return switchConnection(*f, db, schema);
}

void handBack(int32_t handle) {
  OpenFile* f = fileOf(handle);
  if (f) f->unwritable = switchConnection(*f, f->ownDb, "main");
}

} // namespace isam::detail

isam::Status VmxCreate(const std::string& path, int keyLength, int, int, int, const std::string& templateText) {
  Template tmpl;
  if (keyLength <= 0 || !Template::parse(templateText, tmpl)) return BadArgument;
  const DiskNames n = diskNames(path);
  if (fileExists(n.isd)) return FileExists;
  // The three files are made whole under scratch names and put in place with the data last, so
  // a create killed half-way leaves either no file (a map or journal without data is no file:
  // open says 13 and the next create starts again) or a whole empty one.
  const std::vector<std::string> scratch = createScratchNames(n);
  for (const auto& p : scratch) std::remove(p.c_str());
  const std::string &tmpIsd = scratch[0], &tmpIsf = scratch[1], &tmpIsm = scratch[2];

  sqlite3* db = nullptr;
  isam::Status st = openDatabase(tmpIsd, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &db);
  if (st == Ok && !reserveChecksumBytes(db)) st = statusFromSqlite(db, sqlite3_errcode(db));
  if (st == Ok) {
    // No journal for a file nobody else can see yet; a killed create leaves scratch to remove.
    const std::string sql =
        "PRAGMA journal_mode=OFF;" + std::string(kNoAutoVacuum) + "BEGIN;" +
        createSchemaSql(tmpl, keyLength, templateText) + "COMMIT;";
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) st = statusFromSqlite(db, rc);
    sqlite3_close_v2(db);
  }
  if (st == Ok && !writeMap(tmpIsm, keyLength, templateText)) st = statusFromErrno(errno);
  if (st == Ok) {
    const int fd = ::open(tmpIsf.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) st = statusFromErrno(errno);
    else ::close(fd);
  }
  // The journal goes first: one left by an older file of this name must never be played into
  // the new data.
  if (st == Ok && (std::rename(tmpIsf.c_str(), n.isf.c_str()) != 0 || std::rename(tmpIsm.c_str(), n.ism.c_str()) != 0))
    st = IoError;
  // A link, not a rename: a file another process created meanwhile is never replaced.
  if (st == Ok && ::link(tmpIsd.c_str(), n.isd.c_str()) != 0) st = errno == EEXIST ? FileExists : IoError;
  for (const auto& p : scratch) std::remove(p.c_str());
  // The new file stands under its name; a folder the disk would not sync may lose the name to a
  // power cut: made, not confirmed.
  if (st == Ok && !syncFolderOf(n.isd)) st = NotConfirmed;
  return st;
}

namespace {

// VmxOpen, and the tools' opening that never writes the file (isam::openForReading).
isam::Status openFile(const std::string& path, bool readOnly, int32_t& handle) {
  const DiskNames n = diskNames(path);
  if (!fileExists(n.isd)) return FileMissing;
  // A journal the program may not write (another user's, a folder made read-only for it) makes a
  // file every save of which fails: refused as the data file itself would be.
  if (!readOnly && ::faccessat(AT_FDCWD, n.isf.c_str(), W_OK, AT_EACCESS) != 0 &&
      (errno == EACCES || errno == EPERM || errno == EROFS))
    return ReadOnly;
  // A journal holding something at rest means a process died writing the file, perhaps inside a
  // unit's commit, whose super-journal may be left beside it.
  struct stat journal;
  const bool leftByACrash = ::stat(n.isf.c_str(), &journal) == 0 && journal.st_size > 0;
  auto f = std::make_unique<OpenFile>();
  // The map is opened first when it can be, so that a wait for a writer's lock already at the
  // opening marks the file's gate and the writer lets it in; a map that cannot be opened is told
  // below, in its turn, after the schema.
  f->lockFd = openPlainFile(n.ism, readOnly ? O_RDONLY : O_RDWR);
  f->gate.fd = f->lockFd;
  const WaitMarkRelease released(f->gate);
  // A handle every save through which would fail until it closes is, for the files the program
  // keeps open, its end: a file that opens for reading alone where writing is asked is refused.
  isam::Status st =
      readOnly ? openDatabase(n.isd, SQLITE_OPEN_READONLY, &f->ownDb, &f->gate)
               : openForWriting(
                     f->ownDb, [&] { return openDatabase(n.isd, SQLITE_OPEN_READWRITE, &f->ownDb, &f->gate); },
                     [&] { return sqlite3_db_readonly(f->ownDb, "main") == 1; });
  if (st != Ok) return st;
  f->db = f->ownDb;
  f->isd = n.isd;
  f->opening = ++openings;
  installBusyHandler(f->db, &f->gate);
  if (leftByACrash && !readOnly) {
    clearColdJournal(f->db, n.isf, f->gate);
    settleAbandonedSuperJournals(n.isd);
  }
  // Nothing before this reads or writes a table, so a schema of anything else than the engine's
  // is refused before anything it holds could run. A damaged map is told first, as the rebuild
  // needs it whole.
  const isam::Status schema = checkOwnSchema(f->db, f->keyLength, f->templateText);
  if (schema && f->keyLength <= 0) return schema;
  int mapKeyLength = 0;
  std::string mapTemplate;
  if (const isam::Status map = readMap(n.ism, mapKeyLength, mapTemplate); map != Ok) return map;
  if (mapKeyLength != f->keyLength || mapTemplate != f->templateText) return DamagedMap;
  if (schema) return schema;
  // A file made before pages carried checksums, or with checksums of the first kind, gains those
  // of the new kind here (see isam.h); one that cannot be converted now is read as it is.
  if (!readOnly && !sumsOfTheNewKind(f->db) && !sqlite3_db_readonly(f->db, "main")) addPageChecksums(n.isd);
  // Pages a conversion killed before its end left past the file's page count go now, never
  // waiting for a file somebody is writing.
  if (!readOnly) {
    sqlite3_busy_handler(f->db, nullptr, nullptr);
    cutPagesPastCount(f->db);
    installBusyHandler(f->db, &f->gate);
  }
  if (!Template::parse(f->templateText, f->tmpl)) return Corrupt;
  f->indexedFields = indexedFields(f->tmpl);

  if (f->lockFd < 0) f->lockFd = openPlainFile(n.ism, readOnly ? O_RDONLY : O_RDWR);
  if (f->lockFd < 0) return errno == kNotAPlainFile || errno == ENOENT ? isam::Status(DamagedMap) : statusFromErrno(errno);
  f->gate.fd = f->lockFd;
  f->ism = n.ism;
  struct stat opened {};
  if (::stat(n.isd.c_str(), &opened) != 0) return IoError;
  f->isdDevice = opened.st_dev;
  f->isdInode = opened.st_ino;

  st = prepareWrites(*f);
  if (st) return st == IoError ? isam::Status(Corrupt) : st;

  for (size_t i = 0; i < handles.size(); ++i)
    if (!handles[i]) {
      handles[i] = std::move(f);
      handle = static_cast<int32_t>(i + 1);
      return Ok;
    }
  handles.push_back(std::move(f));
  handle = static_cast<int32_t>(handles.size());
  return Ok;
}

// A put or a delete through `st`, once `bind` has bound it; a failure is said as every failed
// statement is (statementFailed). A single write, durable on its own, costs far more than the
// look at its files; a unit's and a bulk transaction's look once, at their start.
template <typename Bind> isam::Status writeThrough(int32_t handle, OpenFile& f, sqlite3_stmt* st, Bind&& bind) {
  if (replacedForOwnCall(handle)) return Replaced;
  if (isam::Status refused = callRefusal(handle, f, true)) return refused;
  const WaitMarkRelease released(f.gate);
  endHeldReads(f);
  f.batch.clear();
  bind();
  const uint64_t points = commitPointsPassed();
  const int rc = sqlite3_step(st);
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  // Made; a lock the system would not take off after it is the disk's confirmation failing.
  if (rc == SQLITE_DONE) return unlockOwedBy(f.db) ? isam::Status(NotConfirmed) : isam::Status(Ok);
  const isam::Status failure = writeFailure(f.db, rc, points);
  statementFailed(handle, f, failure);
  return failure;
}

} // namespace

isam::Status VmxOpen(const std::string& path, int, int, int32_t& handle, const std::string&) {
  // The data-file password is accepted and not checked: files carry no password of their own.
  return openFile(path, false, handle);
}

isam::Status isam::openForReading(const std::string& path, int32_t& handle) { return openFile(path, true, handle); }

isam::Status VmxClose(int32_t handle) {
  OpenFile* f = fileOf(handle);
  if (!f) return BadHandle;
  // The unit would lose a file it is about to commit: it has to be ended first. A scan's visitor
  // cannot close the handle whose statement the scan is stepping.
  if (handleInUnit(handle) || f->streamedScans > 0) return BadArgument;
  endHeldReads(*f);
  if (f->inTransaction) sqlite3_exec(f->db, "ROLLBACK", nullptr, nullptr, nullptr);
  handles[static_cast<size_t>(handle - 1)].reset();
  return Ok;
}

isam::Status VmxKill(const std::string& path) {
  const DiskNames n = diskNames(path);
  isam::Status st = Ok;
  std::vector<std::string> files = {n.isd, n.isf, n.ism};
  for (auto& p : createScratchNames(n)) files.push_back(std::move(p));
  for (const auto& p : files)
    if (std::remove(p.c_str()) != 0 && errno != ENOENT) st = IoError;
  return st;
}

isam::Status VmxGet(int32_t handle, int index, int mode, const std::string& key1, std::string& key2, std::string& key3,
               Record& record) {
  key2.clear();
  key3.clear();
  OpenFile* f = fileOf(handle);
  if (!f) return BadHandle;
  if (!isIndex(*f, index)) return BadArgument;
  if (isam::Status st = callRefusal(handle, *f, false)) return st;
  const WaitMarkRelease released(f->gate);
  if (mode != FindMode0 && mode != Find && mode != Next && mode != Previous) return BadArgument;
  IndexStatements* s = nullptr;
  if (isam::Status st = statementsFor(*f, index, s)) return st;
  Position& pos = f->positions[index];

  sqlite3_stmt* stmt = nullptr;
  std::string probe;
  if (mode == Find || mode == FindMode0) {
    probe = index == 0 ? key1 : utf8Prefix(key1, f->tmpl.fields[static_cast<size_t>(index - 1)].indexLength);
    if (index == 0 && utf8Length(key1) > static_cast<size_t>(f->keyLength)) {
      pos = {Position::Before, probe, {}};
      return NotFound;
    }
    stmt = s->find;
    bindText(stmt, 1, probe);
  } else if (mode == Next) {
    switch (pos.kind) {
      case Position::BeforeFirst: stmt = s->first; break;
      case Position::AfterLast: return NotFound;
      case Position::At: break; // read-ahead batch
      case Position::Before:
        stmt = s->nextBefore;
        bindText(stmt, 1, pos.value);
        break;
    }
  } else {
    switch (pos.kind) {
      case Position::BeforeFirst: return NotFound;
      case Position::AfterLast: stmt = s->last; break;
      case Position::At: break; // read-ahead batch
      case Position::Before:
        stmt = s->prevBefore;
        bindText(stmt, 1, pos.value);
        break;
    }
  }

  if (stmt && readsReplacedFile(*f)) return Replaced;
  std::string value, key;
  Record r;
  isam::Status st;
  if (!stmt) {
    st = batchStep(*f, *s, index, mode, pos, value, key, r);
  } else {
    f->batch.clear();
    st = fetch(*f, stmt, value, key, r);
  }
  if (st != Ok && st != NotFound && st != Corrupt) statementFailed(handle, *f, st);
  if (st == Ok) {
    pos = {Position::At, value, key};
    key2 = value;
    key3 = key;
    record = std::move(r);
  } else if (st == Corrupt && !key.empty()) {
    // The walk stands on the record it could not decode, so the next step goes past it.
    pos = {Position::At, value, key};
  } else if (st == NotFound) {
    if (mode == Next)
      pos = {Position::AfterLast, {}, {}};
    else if (mode == Previous)
      pos = {Position::BeforeFirst, {}, {}};
    else
      pos = {Position::Before, probe, {}};
  }
  return st;
}

isam::Status VmxPut(int32_t handle, const std::string& key, const Record& record, int mode) {
  OpenFile* f = fileOf(handle);
  if (!f) return BadHandle;
  if (!validKey(*f, key)) return BadArgument;
  sqlite3_stmt* st;
  switch (mode) {
    case InsertOrReplace: st = f->upsert; break;
    case InsertOnly: st = f->insert; break;
    case Rewrite: st = f->update; break;
    default: return BadArgument;
  }
  Record r;
  if (!normaliseRecord(f->tmpl, record, r)) return BadArgument;
  const std::string blob = encodeRecord(f->tmpl, r);
  if (blob.size() > kLongestRecord) return BadArgument;
  if (isam::Status status = writeThrough(handle, *f, st, [&] {
        bindText(st, 1, key);
        sqlite3_bind_blob(st, 2, blob.data(), static_cast<int>(blob.size()), SQLITE_STATIC);
        for (int field : f->indexedFields) bindText(st, field + 2, indexValue(f->tmpl, r, field));
      }))
    return status;
  return mode == Rewrite && sqlite3_changes(f->db) == 0 ? NotFound : Ok;
}

isam::Status VmxDelete(int32_t handle, const std::string& key) {
  OpenFile* f = fileOf(handle);
  if (!f) return BadHandle;
  if (!validKey(*f, key)) return BadArgument;
  if (isam::Status status = writeThrough(handle, *f, f->remove, [&] { bindText(f->remove, 1, key); })) return status;
  return sqlite3_changes(f->db) == 0 ? NotFound : Ok;
}

isam::Status VmxBOF(int32_t handle, int index) {
  OpenFile* f = fileOf(handle);
  if (!f) return BadHandle;
  if (!isIndex(*f, index)) return BadArgument;
  f->positions[index] = Position{};
  f->batch.clear();
  return Ok;
}

isam::Status VmxLock(int32_t handle, const std::string& key) {
  OpenFile* f = fileOf(handle);
  if (!f) return BadHandle;
  if (!validKey(*f, key)) return BadArgument;
  return f->locks.lock(f->lockFd, key);
}

isam::Status VmxUnlock(int32_t handle, const std::string& key) {
  OpenFile* f = fileOf(handle);
  if (!f) return BadHandle;
  if (!validKey(*f, key)) return BadArgument;
  return f->locks.unlock(f->lockFd, key);
}

isam::Status VmxFlush(int32_t handle) {
  // Every put is already durable when it returns.
  return fileOf(handle) ? Ok : BadHandle;
}

namespace isam {

std::ostream& operator<<(std::ostream& out, Status status) { return out << status.code(); }

void withdrawLockWaits() {
  for (auto& f : handles)
    if (f) f->locks.withdrawWaits(f->lockFd);
}

Status beginTransaction(int32_t handle) {
  OpenFile* f = fileOf(handle);
  if (!f) return BadHandle;
  if (f->inTransaction || handleInUnit(handle)) return BadArgument;
  if (isam::Status refused = callRefusal(handle, *f, true)) return refused;
  const WaitMarkRelease released(f->gate);
  endHeldReads(*f);
  const int rc = sqlite3_exec(f->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return statusFromSqlite(f->db, rc);
  f->inTransaction = true;
  f->failed = Ok;
  return Ok;
}

// A bulk transaction ends only when no scan steps a statement under it: a visitor's commit or
// rollback of the transaction its scan reads in is refused and the transaction goes on.
Status commitTransaction(int32_t handle) {
  OpenFile* f = fileOf(handle);
  if (!f) return BadHandle;
  if (!f->inTransaction || f->scansInTransaction > 0) return BadArgument;
  // A transaction a call failed in is rolled back, and ends with that call's status.
  if (f->failed) return rollbackTransaction(handle);
  f->batch.clear();
  const WaitMarkRelease released(f->gate);
  const uint64_t points = commitPointsPassed();
  const int rc = sqlite3_exec(f->db, "COMMIT", nullptr, nullptr, nullptr);
  f->inTransaction = false;
  if (rc == SQLITE_OK) return Ok;
  const isam::Status st = writeFailure(f->db, rc, points);
  if (!sqlite3_get_autocommit(f->db)) sqlite3_exec(f->db, "ROLLBACK", nullptr, nullptr, nullptr);
  return st;
}

Status rollbackTransaction(int32_t handle) {
  OpenFile* f = fileOf(handle);
  if (!f) return BadHandle;
  if (!f->inTransaction || f->scansInTransaction > 0) return BadArgument;
  f->batch.clear();
  const isam::Status st = f->failed;
  if (!sqlite3_get_autocommit(f->db)) sqlite3_exec(f->db, "ROLLBACK", nullptr, nullptr, nullptr);
  f->inTransaction = false;
  f->failed = Ok;
  return st;
}

Status fileStamp(int32_t handle, FileStamp& stamp) {
  OpenFile* f = fileOf(handle);
  if (!f) return BadHandle;
  struct stat disk {};
  if (::stat(f->isd.c_str(), &disk) != 0) return statusFromErrno(errno);
  uint32_t changes = 0;
  if (!f->ownDb || !fileChangeCounter(f->ownDb, "main", changes)) return IoError;
  stamp = {uint64_t(disk.st_dev), uint64_t(disk.st_ino),
           int64_t(disk.st_mtim.tv_sec) * 1'000'000'000 + disk.st_mtim.tv_nsec, changes};
  return Ok;
}

Status holdReads(int32_t handle) {
  OpenFile* f = fileOf(handle);
  if (!f) return BadHandle;
  ++f->readHolds;
  if (f->readHolds > 1 || f->inTransaction || f->db != f->ownDb || !sqlite3_get_autocommit(f->db)) return Ok;
  // Deferred: the read lock is taken by the first read and kept to the end of the transaction.
  const int rc = sqlite3_exec(f->db, "BEGIN", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    --f->readHolds;
    return statusFromSqlite(f->db, rc);
  }
  f->heldTransaction = true;
  return Ok;
}

Status releaseReads(int32_t handle) {
  OpenFile* f = fileOf(handle);
  if (!f) return BadHandle;
  if (f->readHolds == 0) return BadArgument;
  dropReadHold(handle);
  return Ok;
}

void closeWhenFree(int32_t handle) {
  if (VmxClose(handle) == BadArgument && handleInUnit(handle)) atUnitEnd([handle](bool) { closeWhenFree(handle); });
}

void releaseLock(int32_t handle, const std::string& key) {
  OpenFile* f = fileOf(handle);
  if (f && validKey(*f, key)) f->locks.release(f->lockFd, key);
}

void dropReadHold(int32_t handle) {
  OpenFile* f = fileOf(handle);
  if (f && f->readHolds > 0 && --f->readHolds == 0) endHeldReads(*f);
}

bool replacedOnDisk(int32_t handle) {
  OpenFile* f = fileOf(handle);
  if (!f) return false;
  if (dataFileReplaced(*f)) return true;
  struct stat map {}, held {};
  if (::stat(f->ism.c_str(), &map) != 0 || ::fstat(f->lockFd, &held) != 0) return true;
  return map.st_dev != held.st_dev || map.st_ino != held.st_ino;
}

namespace detail {

bool replacedForOwnCall(int32_t handle) {
  const OpenFile* f = fileOf(handle);
  return f && !f->inTransaction && !handleInUnit(handle) && replacedOnDisk(handle);
}

bool handleParts(int32_t handle, HandleParts& out) {
  OpenFile* f = fileOf(handle);
  if (!f) return false;
  out.db = f->db;
  out.tmpl = &f->tmpl;
  out.schema = f->schema;
  out.ownConnection = f->db == f->ownDb;
  out.gate = &f->gate;
  out.opening = f->opening;
  return true;
}

StreamedScan::StreamedScan(int32_t handle) : handle_(handle) {
  OpenFile* f = fileOf(handle);
  if (!f) return;
  ++f->streamedScans;
  inTransaction_ = f->inTransaction;
  if (inTransaction_) ++f->scansInTransaction;
}

// The handle cannot have closed meanwhile, nor its transaction ended: both were refused while
// the mark stood.
StreamedScan::~StreamedScan() {
  OpenFile* f = fileOf(handle_);
  if (!f) return;
  --f->streamedScans;
  if (inTransaction_) --f->scansInTransaction;
}

bool scanStreamsThrough(int32_t handle) {
  const OpenFile* f = fileOf(handle);
  return f && f->streamedScans > 0;
}

bool firstAttemptAt(int32_t handle, const std::string& name) {
  OpenFile* f = fileOf(handle);
  return f && f->attempted.insert(name).second;
}

isam::Status cachedStatement(int32_t handle, const std::string& sql, sqlite3_stmt*& out) {
  OpenFile* f = fileOf(handle);
  if (!f) return BadHandle;
  sqlite3_stmt*& st = f->scanStatements[sql];
  const isam::Status result = prepare(*f, sql, &st);
  out = st;
  return result;
}

} // namespace detail

bool fileLayout(int32_t handle, std::string& templateText, int& keyLength) {
  OpenFile* f = fileOf(handle);
  if (!f) return false;
  templateText = f->templateText;
  keyLength = f->keyLength;
  return true;
}

} // namespace isam
