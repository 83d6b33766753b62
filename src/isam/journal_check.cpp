// The self-check of SQLite's journal writing (disk_headers.h says what the engine relies on, and
// vfs.cpp when the check runs): a transaction on a scratch file kept in memory, watched through
// the shim, and the judgement of what it wrote.
#include "isam/journal_check.h"
#include "platform/seam.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace isam::detail {

namespace {

// The self-check's files are those whose names begin with this: they live in memory only, so
// that nothing of the check reaches a disk, whatever the temporary folder is and wherever a kill
// stops it. While `watchedEvents` is set, what is done to them is recorded there.
constexpr char kScratchPrefix[] = "/zenfo-prova-giornale/";
std::map<std::string, std::string> scratchFiles;
std::vector<JournalEvent>* watchedEvents = nullptr;
// Test seam: what the self-check sees before it judges.
zenfo::Seam<std::function<void(std::vector<JournalEvent>&)>> journalEventsSeen;

// A scratch file, in place of the system's file under the shim: its bytes in scratchFiles. It
// answers as the system's VFS does for a file on a local disk.
struct ScratchFile {
  sqlite3_file base;
  std::string* bytes;
};
std::string& bytesOf(sqlite3_file* f) { return *reinterpret_cast<ScratchFile*>(f)->bytes; }
int sRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  const std::string& b = bytesOf(f);
  const size_t have = size_t(off) < b.size() ? std::min(size_t(n), b.size() - size_t(off)) : 0;
  if (have) std::memcpy(buf, b.data() + off, have);
  std::memset(static_cast<char*>(buf) + have, 0, size_t(n) - have);
  return have == size_t(n) ? SQLITE_OK : SQLITE_IOERR_SHORT_READ;
}
int sWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  bytesOf(f).resize(std::max(bytesOf(f).size(), size_t(off) + size_t(n)));
  std::memcpy(bytesOf(f).data() + off, buf, size_t(n));
  return SQLITE_OK;
}
int sTruncate(sqlite3_file* f, sqlite3_int64 size) {
  bytesOf(f).resize(std::min(bytesOf(f).size(), size_t(size)));
  return SQLITE_OK;
}
int sFileSize(sqlite3_file* f, sqlite3_int64* size) {
  *size = sqlite3_int64(bytesOf(f).size());
  return SQLITE_OK;
}
int sDone(sqlite3_file*, int) { return SQLITE_OK; } // a sync, a lock, an unlock
int sCheckReservedLock(sqlite3_file*, int* out) {
  *out = 0;
  return SQLITE_OK;
}
int sFetch(sqlite3_file*, sqlite3_int64, int, void** p) {
  *p = nullptr;
  return SQLITE_OK;
}
const sqlite3_io_methods scratchMethods = {
    3, [](sqlite3_file*) { return SQLITE_OK; }, sRead, sWrite, sTruncate, sDone, sFileSize, sDone, sDone,
    sCheckReservedLock, [](sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }, [](sqlite3_file*) { return 4096; },
    [](sqlite3_file*) { return SQLITE_IOCAP_POWERSAFE_OVERWRITE; }, nullptr, nullptr, nullptr, nullptr, sFetch,
    [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }};

} // namespace

bool isScratch(const char* name) { return name && std::strncmp(name, kScratchPrefix, sizeof kScratchPrefix - 1) == 0; }

std::string& scratchBytes(const std::string& name) { return scratchFiles[name]; }

void openScratch(const char* name, sqlite3_file* file) {
  auto* scratch = reinterpret_cast<ScratchFile*>(file);
  scratch->base.pMethods = &scratchMethods;
  scratch->bytes = &scratchFiles[name];
}

void watch(JournalEvent::Kind kind, const void* buf, int n, sqlite3_int64 off) {
  if (!watchedEvents) return;
  JournalEvent e;
  e.kind = kind;
  e.offset = off;
  e.size = n;
  if (buf) std::memcpy(e.head, buf, std::min<size_t>(size_t(n), sizeof e.head));
  watchedEvents->push_back(e);
}

bool journalWrittenAsRelied(const std::vector<JournalEvent>& events) {
  // Where the transaction stands: a section open at `header` with `records` written since, and
  // whether the journal was synced since the last of them; or its twelve bytes written, and
  // whether a sync followed them.
  enum { NoSection, Open, Closed, ClosedSynced } state = NoSection;
  int64_t header = 0, nextHeader = 0, recordsEnd = 0;
  uint32_t records = 0, pageSize = 0, sectorSize = 0;
  bool syncedSinceRecords = false, dataWritten = false;
  // The section each journalled page's copy is in, and which sections a sync closed.
  std::map<uint32_t, size_t> sectionOf;
  std::vector<bool> closedSynced;
  const unsigned char zeros[JournalHeader::kSize] = {};
  for (const JournalEvent& e : events) {
    switch (e.kind) {
      case JournalEvent::JournalSync:
        syncedSinceRecords = true;
        if (state == Closed) {
          state = ClosedSynced;
          closedSynced.back() = true;
        }
        break;
      case JournalEvent::DataWrite: {
        const auto in = sectionOf.find(uint32_t(e.offset / std::max<uint32_t>(pageSize, 1) + 1));
        if (in != sectionOf.end() && !closedSynced[in->second]) return false;
        dataWritten = true;
        break;
      }
      case JournalEvent::JournalWrite:
        if (state == NoSection || state == ClosedSynced) {
          // A section's header, whole in one write where it belongs.
          const int64_t expected = state == NoSection ? 0 : nextHeader;
          if (e.offset != expected || e.size < int(JournalHeader::kSize) ||
              std::memcmp(e.head, zeros, JournalHeader::kSyncedBytes) != 0 ||
              std::memcmp(e.head + JournalHeader::kMarkAt, zeros, 4) != 0)
            return false;
          if (state == NoSection) {
            const JournalHeader h = JournalHeader::parse(e.head);
            pageSize = h.pageSize;
            sectorSize = h.sectorSize;
            if (pageSize < 512 || sectorSize < JournalHeader::kSize || e.size != int(std::min(pageSize, sectorSize)))
              return false;
          }
          state = Open;
          header = e.offset;
          recordsEnd = header + sectorSize;
          records = 0;
          syncedSinceRecords = false;
          closedSynced.push_back(false);
        } else if (state == Open && e.size == int(JournalHeader::kSyncedBytes)) {
          unsigned char whole[JournalHeader::kSyncedBytes];
          syncedBytesOf(records, whole);
          if (e.offset != header || !syncedSinceRecords || std::memcmp(e.head, whole, sizeof whole) != 0) return false;
          state = Closed;
          nextHeader = (recordsEnd + sectorSize - 1) / sectorSize * sectorSize;
        } else if (state == Open) {
          // A record: its page number, the page, its sum, one after the other.
          const int64_t into = e.offset - header - sectorSize, inRecord = into % (int64_t(pageSize) + 8);
          if (into < 0 || !((e.size == 4 && (inRecord == 0 || inRecord == 4 + pageSize)) ||
                            (e.size == int(pageSize) && inRecord == 4)))
            return false;
          if (e.size == 4 && inRecord == 0) sectionOf.emplace(bigEndian32(e.head), closedSynced.size() - 1);
          if (e.size == int(pageSize)) ++records;
          recordsEnd = std::max(recordsEnd, e.offset + e.size);
          syncedSinceRecords = false;
        } else {
          return false;
        }
        break;
    }
  }
  return std::count(closedSynced.begin(), closedSynced.end(), true) >= 2 && dataWritten;
}

// A transaction of two sections at least on a scratch file, watched through the shim: whether
// SQLite writes its journal as the engine relies on (disk_headers.h).
bool journalWritingSeen(const char* vfs, bool (*settings)(sqlite3*)) {
  std::vector<JournalEvent> events;
  sqlite3* db = nullptr;
  const std::string file = std::string(kScratchPrefix) + "prova.ISD";
  // The engine's page size and journal settings; a cache of ten pages, so that the rewrite of
  // some sixty pages spills to the file under several sections.
  bool ran = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             vfs) == SQLITE_OK &&
             settings(db) &&
             sqlite3_exec(db,
                          "PRAGMA temp_store=MEMORY; PRAGMA cache_size=10; CREATE TABLE t(x);"
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
                          " INSERT INTO t SELECT zeroblob(1000) FROM n;",
                          nullptr, nullptr, nullptr) == SQLITE_OK;
  watchedEvents = &events;
  ran = ran && sqlite3_exec(db, "UPDATE t SET x = randomblob(1000)", nullptr, nullptr, nullptr) == SQLITE_OK;
  watchedEvents = nullptr;
  sqlite3_close_v2(db);
  if (journalEventsSeen) journalEventsSeen.get()(events);
  scratchFiles.clear();
  return ran && journalWrittenAsRelied(events);
}

std::function<void(std::vector<JournalEvent>&)> setJournalEventsSeen(std::function<void(std::vector<JournalEvent>&)> seen) {
  return journalEventsSeen.set(std::move(seen));
}

} // namespace isam::detail
