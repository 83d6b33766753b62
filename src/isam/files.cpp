// Disk names, the map file, the schema and status mapping.
#include "isam/internal.h"
#include "platform/seam.h"

#include <cerrno>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace isam {

std::string canonicalPath(const std::string& path) {
  std::string out = path;
  for (size_t i = path.find_last_of('/') + 1; i < out.size(); ++i)
    if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
  return out;
}

namespace detail {

DiskNames diskNames(const std::string& path) {
  DiskNames n;
  n.base = canonicalPath(path);
  n.isd = n.base + ".ISD";
  n.isf = n.base + ".ISF";
  n.ism = n.base + ".ISM";
  return n;
}

DiskNames diskNamesFromIsd(const std::string& isdName) {
  std::string base = isdName;
  if (base.size() > 4) {
    std::string ext = base.substr(base.size() - 4);
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".isd") base.resize(base.size() - 4);
  }
  return diskNames(base);
}

bool fileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

int openPlainFile(const std::string& path, int flags, mode_t mode) {
  if (const int error = injectedDiskFault((flags & O_ACCMODE) == O_RDONLY ? DiskCall::OpenToRead : DiskCall::OpenToWrite, path)) {
    errno = error;
    return -1;
  }
  // Without O_NONBLOCK a FIFO's opening waits for a writer; a terminal would become the process's.
  // An opening a signal broke off (a share's opening may wait on the server) is asked again.
  int fd = -1;
  do fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st;
  const int error = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : kNotAPlainFile;
  if (!error) return fd;
  ::close(fd);
  errno = error;
  return -1;
}

namespace {
// The map's guard byte guards its rewriting: a writer holds it exclusively, a reader shared. Record
// locks live on the same file, so the map is rewritten in place and never replaced: a lock taken
// on it holds across a rebuild of the map.
bool lockMapGuard(int fd, short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = mapfile::kGuardByte;
  fl.l_len = 1;
  return ::fcntl(fd, F_OFD_SETLKW, &fl) == 0;
}
} // namespace

bool writeMap(const std::string& ismPath, int keyLength, const std::string& templateText) {
  std::ostringstream text;
  text << mapfile::kHeader << "\nkeylength=" << keyLength << "\ntemplate=" << templateText << "\n";
  const std::string body = text.str();
  const int fd = openPlainFile(ismPath, O_RDWR | O_CREAT, 0666);
  if (fd < 0) return false;
  bool ok = lockMapGuard(fd, F_WRLCK) && wholeAt(::pwrite, fd, body.data(), body.size(), 0);
  ok = ok && ::ftruncate(fd, static_cast<off_t>(body.size())) == 0 && ::fdatasync(fd) == 0;
  const int savedErrno = errno;
  lockMapGuard(fd, F_UNLCK);
  ::close(fd);
  errno = savedErrno;
  return ok;
}

isam::Status readMap(const std::string& ismPath, int& keyLength, std::string& templateText) {
  // A map is small: what is longer (a tail of zeros, a file without end) is no map, and is not
  // read past one byte more than the longest map.
  std::string content(mapfile::kLongestText + 1, '\0');
  size_t got = 0;
  bool readFailed = false;
  {
    const ReadOnlyFd map(ismPath);
    // A map that is not there, or is no plain file, is no map; one the system would not open is
    // a map nobody could read just now, which the rebuild would not read either.
    if (map.fd < 0)
      return map.error == ENOENT || map.error == kNotAPlainFile || map.error == ELOOP ? isam::Status(DamagedMap)
                                                                                       : statusFromErrno(map.error);
    lockMapGuard(map.fd, F_RDLCK);
    while (got < content.size()) {
      const ssize_t n = ::pread(map.fd, content.data() + got, content.size() - got, off_t(got));
      if (n < 0 && errno == EINTR) continue;
      readFailed = n < 0;
      if (n <= 0) break;
      got += size_t(n);
    }
    lockMapGuard(map.fd, F_UNLCK);
  }
  if (readFailed) return IoError;
  if (got > mapfile::kLongestText) return DamagedMap;
  content.resize(got);
  std::istringstream in(content);
  std::string header, klen, tmpl, extra;
  if (!std::getline(in, header) || header != mapfile::kHeader) return DamagedMap;
  if (!std::getline(in, klen) || klen.rfind("keylength=", 0) != 0) return DamagedMap;
  if (!std::getline(in, tmpl) || tmpl.rfind("template=", 0) != 0) return DamagedMap;
  if (std::getline(in, extra) && !extra.empty()) return DamagedMap;
  try {
    size_t used = 0;
    keyLength = std::stoi(klen.substr(10), &used);
    if (used != klen.size() - 10 || keyLength <= 0) return DamagedMap;
  } catch (...) {
    return DamagedMap;
  }
  templateText = tmpl.substr(9);
  Template t;
  return Template::parse(templateText, t) ? isam::Status(Ok) : isam::Status(DamagedMap);
}

std::string indexColumn(int field) { return "i" + std::to_string(field); }
std::string sqlIndexName(int field) { return "ix" + std::to_string(field); }

namespace {
zenfo::Seam<int> cacheKiB{16384};
} // namespace

void setCacheKiB(int kib) { cacheKiB.set(kib); }

std::string cachePragma(const std::string& schema) {
  return "PRAGMA " + schema + ".cache_size=-" + std::to_string(cacheKiB.get()) + ";";
}

bool pragmas(sqlite3* db, ReaderGate* gate) {
  // TRUNCATE keeps the journal file in place (empty when clean) instead of creating and
  // deleting it: the ".ISF" is always one of the file's three disk files. No WAL: it needs
  // shared memory that network shares do not give.
  const char* sql =
      "PRAGMA journal_mode=TRUNCATE;"
      "PRAGMA synchronous=FULL;"
      "PRAGMA foreign_keys=OFF;"
      // The schema of a file runs only functions that cannot reach outside their arguments.
      "PRAGMA trusted_schema=OFF;"
      // A freed page or a deleted record leaves zeros, whatever the SQLite build's default: a
      // data file from outside is refused unless its free pages are zeros (arriving_data_file.h).
      "PRAGMA secure_delete=ON;";
  if (gate)
    installBusyHandler(db, gate);
  else
    sqlite3_busy_timeout(db, 20000);
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK &&
         sqlite3_exec(db, cachePragma("main").c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool readMeta(sqlite3* db, int& keyLength, std::string& templateText) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name, value FROM meta", -1, &st, nullptr) != SQLITE_OK) return false;
  bool haveK = false, haveT = false;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0) ? sqlite3_column_text(st, 0) : (const unsigned char*)"");
    const char* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    if (!v) continue;
    if (name == "keylength") {
      keyLength = std::atoi(v);
      haveK = keyLength > 0;
    } else if (name == "template") {
      templateText = v;
      haveT = true;
    }
  }
  sqlite3_finalize(st);
  Template t;
  return haveK && haveT && Template::parse(templateText, t);
}

namespace {
std::string quoteSql(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}
} // namespace

// The text these statements give is file format, not only code: SQLite keeps each CREATE
// statement's text in the file's schema table, and the schema check (own_schema.cpp) compares the
// text a file holds with the text these statements leave there. One character changed here (a
// space, a letter's case, a column's order) makes every file written before refused as damaged,
// so it changes only together with a conversion of the files. A test pins it.
std::string createSchemaSql(const Template& tmpl, int keyLength, const std::string& templateText) {
  std::ostringstream sql;
  sql << "CREATE TABLE meta(name TEXT PRIMARY KEY, value TEXT);";
  sql << "INSERT INTO meta VALUES('keylength'," << quoteSql(std::to_string(keyLength)) << ");";
  sql << "INSERT INTO meta VALUES('template'," << quoteSql(templateText) << ");";
  sql << "CREATE TABLE records(k TEXT NOT NULL COLLATE ZK PRIMARY KEY, d BLOB NOT NULL";
  for (const int field : indexedFields(tmpl)) sql << ", " << indexColumn(field) << " TEXT NOT NULL COLLATE ZK";
  sql << ") WITHOUT ROWID;";
  sql << createIndexesSql(tmpl);
  return sql.str();
}

std::string createIndexesSql(const Template& tmpl) {
  std::ostringstream sql;
  for (const int n : indexedFields(tmpl))
    sql << "CREATE INDEX IF NOT EXISTS " << sqlIndexName(n) << " ON records(" << indexColumn(n) << ", k);";
  return sql.str();
}

isam::Status statusFromSqlite(sqlite3* db, int rc) {
  const int primary = rc & 0xff;
  const int recorded = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN ? takeFailedCallError() : 0;
  const int err = recorded ? recorded : db ? sqlite3_system_errno(db) : 0;
  switch (primary) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return Ok;
    case SQLITE_FULL: return DiskFull;
    case SQLITE_NOMEM: return OutOfMemory;
    case SQLITE_CONSTRAINT: return Duplicate;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT: return Corrupt;
    case SQLITE_CANTOPEN: return err == ENOENT ? isam::Status(FileMissing) : statusFromErrno(err);
    default:
      // A connection SQLite opened for reading alone, asked to write (a hot journal it cannot
      // play back is an I/O error of its own).
      if (rc == SQLITE_READONLY) return ReadOnly;
      // A page whose checksum fails (the VFS shim's answer) is damage, whatever errno says.
      if (rc == SQLITE_IOERR_DATA || (db && sqlite3_extended_errcode(db) == SQLITE_IOERR_DATA)) return Corrupt;
      return statusFromErrno(err);
  }
}

isam::Status writeFailure(sqlite3* db, int rc, uint64_t points) {
  return commitPointsPassed() != points ? isam::Status(NotConfirmed) : statusFromSqlite(db, rc);
}

isam::Status readOnlyOpeningStatus(int error) {
  if (error == 0 || error == EACCES || error == EPERM || error == EROFS) return ReadOnly;
  return statusFromErrno(error);
}

isam::Status statusFromErrno(int error) {
  if (error == ENOSPC || error == EDQUOT) return DiskFull;
  if (outOfDescriptors(error)) return TooManyFiles;
  if (error == ENOMEM) return OutOfMemory;
  if (error == EACCES || error == EPERM) return NoPermission;
  if (error == EROFS) return ReadOnly;
  return IoError;
}

} // namespace detail
} // namespace isam

namespace isam {

bool syncFolderOf(const std::string& path) {
  const std::string folder = detail::folderOf(path);
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  errno = error;
  return synced;
}

} // namespace isam
