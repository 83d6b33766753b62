// A thin VFS over the system's default one. It does two things: the rollback journal SQLite
// calls "<name>.ISD-journal" lives on disk as "<name>.ISF", so a logical file is always exactly
// its three disk files (a crash-time journal travels with them when they are copied or zipped);
// and tests can make every write fail as on a full disk.
#include "isam/internal.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <sys/stat.h>

namespace isam {

namespace {
std::atomic<bool> diskFullFault{false};
std::atomic<int> writesBeforeFull{-1}; // -1: no countdown
} // namespace

void setDiskFullFault(bool on) {
  diskFullFault = on;
  writesBeforeFull = -1;
}

void setDiskFullAfterWrites(int writes) {
  diskFullFault = false;
  writesBeforeFull = writes;
}

namespace detail {

namespace {

constexpr const char* kVfsName = "zenfo-isam";
constexpr const char kJournalSuffix[] = ".ISD-journal";
constexpr const char kSuperSuffix[] = ".ISD-mj";

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs shimVfs;

struct ShimFile {
  sqlite3_file base;
  sqlite3_file* real;  // laid out right after this struct
  char* mappedName;    // kept alive while the file is open: the default VFS keeps the pointer
};

// Super-journals this process made. SQLite leaves one behind when a commit fails before any
// journal points to it (it cannot tell whether one does); the engine removes it once no journal
// it lists holds anything.
std::mutex superJournalsMutex;
std::vector<std::string> superJournals;

ShimFile* shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return shim(f)->real; }

// "<x>.ISD-journal" -> "<x>.ISF"; a unit's super-journal "<x>.ISD-mj<suffix>" ->
// "<x>.ISU-<suffix>", a name no copy, backup or rebuild of "*.IS?" files picks up; any other
// name -> empty.
std::string mapName(const char* name) {
  if (!name) return {};
  const size_t n = std::strlen(name);
  const size_t s = sizeof(kJournalSuffix) - 1;
  if (n >= s && std::memcmp(name + n - s, kJournalSuffix, s) == 0) return std::string(name, n - s) + ".ISF";
  if (const char* mj = std::strstr(name, kSuperSuffix); mj && !std::strchr(mj, '/'))
    return std::string(name, static_cast<size_t>(mj - name)) + ".ISU-" + (mj + sizeof(kSuperSuffix) - 1);
  return {};
}

bool isSuperJournal(const std::string& mapped) { return mapped.find(".ISU-") != std::string::npos; }

int xClose(sqlite3_file* f) {
  int rc = SQLITE_OK;
  if (real(f)->pMethods) rc = real(f)->pMethods->xClose(real(f));
  sqlite3_free(shim(f)->mappedName);
  shim(f)->mappedName = nullptr;
  return rc;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) { return real(f)->pMethods->xRead(real(f), buf, n, off); }
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  if (writesBeforeFull >= 0 && writesBeforeFull-- == 0) diskFullFault = true;
  if (diskFullFault) return SQLITE_FULL;
  return real(f)->pMethods->xWrite(real(f), buf, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int pg, int sz, int ext, void volatile** p) {
  return real(f)->pMethods->xShmMap(real(f), pg, sz, ext, p);
}
int xShmLock(sqlite3_file* f, int off, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), off, n, flags); }
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }
int xFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** p) { return real(f)->pMethods->xFetch(real(f), off, n, p); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return real(f)->pMethods->xUnfetch(real(f), off, p); }

const sqlite3_io_methods shimMethods = {
    3,          xClose,      xRead,      xWrite,     xTruncate,     xSync,
    xFileSize,  xLock,       xUnlock,    xCheckReservedLock,        xFileControl,
    xSectorSize, xDeviceCharacteristics, xShmMap,    xShmLock,      xShmBarrier,
    xShmUnmap,  xFetch,      xUnfetch,
};

int vOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  ShimFile* s = shim(f);
  s->real = reinterpret_cast<sqlite3_file*>(s + 1);
  s->mappedName = nullptr;
  s->base.pMethods = nullptr;
  const char* openName = name;
  const std::string mapped = mapName(name);
  if (!mapped.empty()) {
    // Zero-padded so URI-parameter lookups on the name find nothing.
    s->mappedName = static_cast<char*>(sqlite3_malloc64(mapped.size() + 4));
    if (!s->mappedName) return SQLITE_NOMEM;
    std::memcpy(s->mappedName, mapped.c_str(), mapped.size());
    std::memset(s->mappedName + mapped.size(), 0, 4);
    openName = s->mappedName;
  }
  // The ".ISF" exists from the file's creation on and is truncated, never deleted: opening it
  // without "create" spares the directory sync SQLite makes after creating a journal, one of the
  // five syncs of every durable put. A journal that is really missing is still created (and its
  // directory synced).
  if ((flags & SQLITE_OPEN_MAIN_JOURNAL) && (flags & SQLITE_OPEN_CREATE) && !mapped.empty()) {
    struct stat st;
    if (::stat(mapped.c_str(), &st) == 0) flags &= ~SQLITE_OPEN_CREATE;
  }
  const int rc = realVfs->xOpen(realVfs, openName, s->real, flags, outFlags);
  if (rc != SQLITE_OK || !s->real->pMethods) {
    sqlite3_free(s->mappedName);
    s->mappedName = nullptr;
    return rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
  }
  if (s->real->pMethods->iVersion < 3) {
    s->real->pMethods->xClose(s->real);
    sqlite3_free(s->mappedName);
    s->mappedName = nullptr;
    return SQLITE_CANTOPEN;
  }
  s->base.pMethods = &shimMethods;
  // SQLite also opens the journals a super-journal lists with this flag: only the super-journals
  // this process creates count.
  if ((flags & SQLITE_OPEN_SUPER_JOURNAL) && (flags & SQLITE_OPEN_CREATE) && isSuperJournal(mapped)) {
    std::lock_guard<std::mutex> lock(superJournalsMutex);
    superJournals.push_back(mapped);
  }
  return SQLITE_OK;
}

int vDelete(sqlite3_vfs*, const char* name, int syncDir) {
  const std::string mapped = mapName(name);
  return realVfs->xDelete(realVfs, mapped.empty() ? name : mapped.c_str(), syncDir);
}

int vAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  const std::string mapped = mapName(name);
  if (mapped.empty()) {
    // Files are never in WAL mode, so there is no "-wal" file to look for.
    const size_t n = std::strlen(name);
    if (flags == SQLITE_ACCESS_EXISTS && n > 4 && std::strcmp(name + n - 4, "-wal") == 0) {
      *out = 0;
      return SQLITE_OK;
    }
    return realVfs->xAccess(realVfs, name, flags, out);
  }
  // An empty journal is never hot. Saying so here spares SQLite opening the ".ISF" at the start
  // of every read, which it would otherwise do because the journal file always exists.
  if (flags == SQLITE_ACCESS_EXISTS && !isSuperJournal(mapped)) {
    struct stat st;
    *out = ::stat(mapped.c_str(), &st) == 0 && st.st_size > 0;
    return SQLITE_OK;
  }
  return realVfs->xAccess(realVfs, mapped.c_str(), flags, out);
}

int vFullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return realVfs->xFullPathname(realVfs, name, n, out); }
void* vDlOpen(sqlite3_vfs*, const char* name) { return realVfs->xDlOpen(realVfs, name); }
void vDlError(sqlite3_vfs*, int n, char* msg) { realVfs->xDlError(realVfs, n, msg); }
void (*vDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return realVfs->xDlSym(realVfs, h, sym); }
void vDlClose(sqlite3_vfs*, void* h) { realVfs->xDlClose(realVfs, h); }
int vRandomness(sqlite3_vfs*, int n, char* out) { return realVfs->xRandomness(realVfs, n, out); }
int vSleep(sqlite3_vfs*, int us) { return realVfs->xSleep(realVfs, us); }
int vCurrentTime(sqlite3_vfs*, double* t) { return realVfs->xCurrentTime(realVfs, t); }
int vGetLastError(sqlite3_vfs*, int n, char* out) { return realVfs->xGetLastError(realVfs, n, out); }
int vCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return realVfs->xCurrentTimeInt64(realVfs, t); }

} // namespace

void settleOwnSuperJournals() {
  std::lock_guard<std::mutex> lock(superJournalsMutex);
  std::vector<std::string> kept;
  for (const std::string& super : superJournals) {
    std::ifstream in(super, std::ios::binary);
    if (!in) continue; // SQLite removed it: the commit went through or was resolved
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bool referenced = false;
    for (size_t start = 0; start < content.size() && !referenced;) {
      const size_t end = std::min(content.find('\0', start), content.size());
      const std::string child = mapName(content.substr(start, end - start).c_str());
      struct stat st;
      referenced = !child.empty() && ::stat(child.c_str(), &st) == 0 && st.st_size > 0;
      start = end + 1;
    }
    if (referenced || std::remove(super.c_str()) != 0) kept.push_back(super);
  }
  superJournals = std::move(kept);
}

const char* vfsName() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_initialize();
    realVfs = sqlite3_vfs_find(nullptr);
    std::memset(&shimVfs, 0, sizeof shimVfs);
    shimVfs.iVersion = 2;
    shimVfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + realVfs->szOsFile;
    shimVfs.mxPathname = realVfs->mxPathname;
    shimVfs.zName = kVfsName;
    shimVfs.xOpen = vOpen;
    shimVfs.xDelete = vDelete;
    shimVfs.xAccess = vAccess;
    shimVfs.xFullPathname = vFullPathname;
    shimVfs.xDlOpen = vDlOpen;
    shimVfs.xDlError = vDlError;
    shimVfs.xDlSym = vDlSym;
    shimVfs.xDlClose = vDlClose;
    shimVfs.xRandomness = vRandomness;
    shimVfs.xSleep = vSleep;
    shimVfs.xCurrentTime = vCurrentTime;
    shimVfs.xGetLastError = vGetLastError;
    shimVfs.xCurrentTimeInt64 = vCurrentTimeInt64;
    sqlite3_vfs_register(&shimVfs, 0);
  });
  return kVfsName;
}

} // namespace detail
} // namespace isam
