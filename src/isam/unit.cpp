// Units: puts and deletes over several files that become durable and visible together. One
// connection of the unit's own opens the first file (in canonical-name order) and attaches the
// others; SQLite's commit over several databases then writes a super-journal beside the first
// file, so a crash anywhere leaves every file as before the unit or every file with all of it.
//
// A unit's files are all in one folder: the super-journal lives there, and a journal that names a
// super-journal anywhere else finds none (see vfs.cpp), so a unit over two folders could not be
// undone whole after a crash. One over files of several folders is refused.
//
// BEGIN IMMEDIATE takes the write locks of the files in attach order, that is by canonical name,
// whatever order the caller named them in: two units over the same files cannot each hold a file
// the other waits for.
#include "isam/internal.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace isam {

namespace {

constexpr size_t kMaxUnitFiles = 8;

struct Member {
  int32_t handle;
  detail::HandleInfo info;
};

struct Unit {
  sqlite3* db = nullptr;
  detail::ReaderGate gate; // the unit's connection waits without marking any file's gate
  std::vector<Member> members;
  Status failed = Ok;
  std::vector<std::function<void(bool)>> atEnd;
};

Unit* current = nullptr;

const Member* memberOf(int32_t handle) {
  if (!current) return nullptr;
  for (const Member& m : current->members)
    if (m.handle == handle) return &m;
  return nullptr;
}

isam::Status execStatus(sqlite3* db, const std::string& sql) {
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? isam::Status(Ok) : detail::statusFromSqlite(db, rc);
}

isam::Status attach(sqlite3* db, const std::string& isd, const std::string& schema) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, ("ATTACH ?1 AS " + schema).c_str(), -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(st, 1, isd.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
    sqlite3_finalize(st);
  }
  if (rc != SQLITE_OK && rc != SQLITE_DONE) return detail::statusFromSqlite(db, rc);
  // Each attached file keeps the engine's journal, durability, zeroed free pages and page cache,
  // as the main one does.
  return execStatus(db, "PRAGMA " + schema + ".journal_mode=TRUNCATE;PRAGMA " + schema + ".synchronous=FULL;PRAGMA " +
                            schema + ".secure_delete=ON;" + detail::cachePragma(schema));
}

std::string schemaOf(size_t i) { return i == 0 ? "main" : "u" + std::to_string(i); }

// The unit's connection with every member file open for writing (openForWriting: a member opened
// for reading alone is asked again once, then told as what the system answered).
isam::Status openMembers(Unit& u, const std::vector<Member>& members) {
  return detail::openForWriting(
      u.db,
      [&] {
        isam::Status st = detail::openDatabase(members[0].info.isd, SQLITE_OPEN_READWRITE, &u.db);
        if (st == Ok) {
          detail::installBusyHandler(u.db, &u.gate);
          for (size_t i = 1; i < members.size() && st == Ok; ++i) st = attach(u.db, members[i].info.isd, schemaOf(i));
        }
        return st;
      },
      [&] {
        for (size_t i = 0; i < members.size(); ++i)
          if (sqlite3_db_readonly(u.db, schemaOf(i).c_str()) == 1) return true;
        return false;
      });
}

// Ends the unit whatever happened: every handle back on its own connection, the unit's
// connection closed, the callers' end-of-unit work run.
void endUnit(bool committed) {
  Unit* u = current;
  current = nullptr;
  for (const Member& m : u->members) detail::handBack(m.handle);
  sqlite3_close_v2(u->db);
  if (!committed) detail::settleOwnSuperJournals();
  auto atEnd = std::move(u->atEnd);
  delete u;
  for (auto& fn : atEnd) fn(committed);
}

// A scan stepping a statement on the unit's connection would lose it at the unit's end: a visitor
// cannot end the unit its scan reads in, which goes on.
bool scanInUnit() {
  return std::any_of(current->members.begin(), current->members.end(),
                     [](const Member& m) { return detail::scanStreamsThrough(m.handle); });
}

} // namespace

Status beginUnit(const std::vector<int32_t>& handles) {
  if (current || handles.empty() || handles.size() > kMaxUnitFiles) return BadArgument;
  std::vector<Member> members;
  for (int32_t h : handles) {
    Member m{h, {}};
    if (!detail::handleInfo(h, m.info)) return BadHandle;
    if (replacedOnDisk(h)) return Replaced;
    // Taking a handle drops its statements, the one a scan under its hold is stepping too.
    if (m.info.inTransaction || detail::scanStreamsThrough(h)) return BadArgument;
    for (const Member& other : members)
      if (other.handle == h || other.info.isd == m.info.isd ||
          detail::folderOf(other.info.isd) != detail::folderOf(m.info.isd))
        return BadArgument;
    members.push_back(std::move(m));
  }
  std::sort(members.begin(), members.end(), [](const Member& a, const Member& b) { return a.info.isd < b.info.isd; });
  for (const Member& m : members) detail::yieldToWaitingReaders(m.info.lockFd);

  auto u = std::make_unique<Unit>();
  isam::Status st = openMembers(*u, members);
  if (st == Ok) st = execStatus(u->db, "BEGIN IMMEDIATE");
  if (st != Ok) {
    sqlite3_close_v2(u->db);
    return st == Ok ? isam::Status(IoError) : st;
  }
  u->members = std::move(members);
  current = u.release();
  for (size_t i = 0; i < current->members.size(); ++i)
    if (isam::Status failure = detail::useConnection(current->members[i].handle, current->db, schemaOf(i))) {
      sqlite3_exec(current->db, "ROLLBACK", nullptr, nullptr, nullptr);
      endUnit(false);
      return failure;
    }
  return Ok;
}

Status commitUnit() {
  if (!current || scanInUnit()) return BadArgument;
  isam::Status st = current->failed;
  if (st == Ok) {
    const uint64_t points = detail::commitPointsPassed();
    const int rc = sqlite3_exec(current->db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) st = detail::writeFailure(current->db, rc, points);
  }
  // A commit that failed without ending the transaction (kept busy by readers) is undone here.
  if (st != Ok && !sqlite3_get_autocommit(current->db))
    sqlite3_exec(current->db, "ROLLBACK", nullptr, nullptr, nullptr);
  // A unit past its commit point is committed, whatever its confirmation answered.
  endUnit(st == Ok || st == NotConfirmed);
  return st;
}

Status rollbackUnit() {
  if (!current || scanInUnit()) return BadArgument;
  const Status st = current->failed;
  abandonUnit();
  return st;
}

void abandonUnit() {
  if (!current || scanInUnit()) return;
  if (!sqlite3_get_autocommit(current->db)) sqlite3_exec(current->db, "ROLLBACK", nullptr, nullptr, nullptr);
  endUnit(false);
}

bool inUnit() { return current != nullptr; }

bool unitIncludes(int32_t handle) { return memberOf(handle) != nullptr; }

void atUnitEnd(std::function<void(bool committed)> work) {
  if (current) current->atEnd.push_back(std::move(work));
}

namespace detail {

isam::Status unitRefusal(int32_t handle, const std::string& isd, bool write) {
  if (!current) return Ok;
  if (memberOf(handle)) return current->failed;
  if (write)
    for (const Member& m : current->members)
      if (m.info.isd == isd) return BadArgument;
  return Ok;
}

void unitStatementFailed(int32_t handle, sqlite3*, isam::Status status) {
  if (current && !current->failed && memberOf(handle)) current->failed = status;
}

bool handleInUnit(int32_t handle) { return memberOf(handle) != nullptr; }

} // namespace detail
} // namespace isam
