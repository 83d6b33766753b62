// Range scans: a scan takes every row of its range, in parts under read transactions of their own
// and from one state of the file (the rest of a long one from a copy of the file), into rows of
// its own and hands them to the visitor once no read transaction is open, so that writers wait
// only for a part of the take (scan.h says why, and how much of them a scan holds in memory).
#include "isam/scan.h"
#include "isam/internal.h"
#include "isam/take_policy.h"
#include "platform/seam.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <unistd.h>

using namespace isam;
using namespace isam::detail;

namespace {

std::string rangeColumn(int index) { return index == 0 ? "k" : indexColumn(index); }

std::string whereSql(const std::vector<std::string>& conditions) {
  std::string sql;
  for (const std::string& c : conditions) sql += (sql.empty() ? " WHERE " : " AND ") + c;
  return sql;
}

// A statement a scan steps: one of its own, finalized when done with, or a cached one, reset.
struct Statement {
  sqlite3_stmt* st = nullptr;
  bool own = false;
  Statement() = default;
  Statement(const Statement&) = delete;
  ~Statement() {
    if (own) {
      sqlite3_finalize(st);
    } else if (st) {
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
    }
  }
};

// A statement of its own for `sql` on `db`.
isam::Status ownStatement(sqlite3* db, const std::string& sql, Statement& s) {
  const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &s.st, nullptr);
  if (rc != SQLITE_OK) return statusFromSqlite(db, rc);
  s.own = true;
  return Ok;
}

// The handle's cached statement for `sql`, or one of its own when the cached one is running (a
// visitor scanning again on the same handle inside a transaction).
isam::Status statementFor(int32_t handle, const HandleParts& f, const std::string& sql, Statement& s) {
  if (isam::Status status = cachedStatement(handle, sql, s.st)) return status;
  return sqlite3_stmt_busy(s.st) ? ownStatement(f.db, sql, s) : isam::Status(Ok);
}

// Runs a statement without rows through the handle's cached statements.
isam::Status execute(int32_t handle, const HandleParts& f, const char* sql) {
  Statement s;
  if (isam::Status status = statementFor(handle, f, sql, s)) return status;
  const int rc = sqlite3_step(s.st);
  return rc == SQLITE_DONE ? isam::Status(Ok) : statusFromSqlite(f.db, rc);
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

std::string_view columnView(sqlite3_stmt* st, int i) {
  const auto p = static_cast<const char*>(sqlite3_column_blob(st, i));
  return {p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, i))};
}

// How a scan reads its range: the statement's source and conditions, the columns that order it,
// and the tests a row must pass to be handed over.
struct RangeRead {
  int32_t handle = 0;
  const HandleParts* f = nullptr;
  const ScanRange* range = nullptr;
  int length = 0;                        // the index's length (0 for the primary key)
  std::string source;                    // "FROM ..."
  std::vector<std::string> conditions;   // the range's ends (?1, ?2), a seek, the matches
  std::vector<std::string> matchValues;  // bound as ?3, ?4, ...
  std::vector<std::string> orderColumns; // ending with the primary key
  const StoredMatch* stored = nullptr;
  std::vector<FieldType> slots;
  // Asked once the range has been read, under the same read transaction or on the copy of the
  // file the take went on in (`copy`, else null): Ok, or the status the scan ends with once it
  // has handed its records over.
  std::function<isam::Status(sqlite3* copy)> afterRows;

  // A take in parts goes on after the last row it stepped (resume == Start: from the range's
  // start). Ordered by the primary key, one statement takes the keys after that row's. Ordered by
  // an index value first, two statements in turn, each of which the index seeks: the rest of that
  // row's value (Same: its value, keys after its key) and then the values after it (After). The
  // index values that lie between, in the engine's own index of a matched scan, are the matched
  // values, one each: they order nothing among the rows handed over.
  enum Resume { Start, Same, After };
  bool resumesByIndex() const { return orderColumns.size() > 1; }

  std::string sql(Resume resume = Start) const {
    const std::string& column = orderColumns.front();
    std::string select = "SELECT k, d";
    if (resumesByIndex()) select += ", " + column;
    // The range's own end on the side the take resumes from goes: SQLite seeks by one bound of a
    // column, and the range's would make each part step again through every row before it.
    const std::string passed = column + (range->backward ? " <= ?2" : " >= ?1");
    std::vector<std::string> all;
    for (const std::string& c : conditions)
      if (resume == Start || c != passed) all.push_back(c);
    const char* beyond = range->backward ? " < " : " > ";
    const std::string key = "?" + std::to_string(resumeParameter()), value = "?" + std::to_string(resumeParameter() + 1);
    if (resume == Same) {
      if (resumesByIndex()) all.push_back(column + " = " + value);
      all.push_back("k" + std::string(beyond) + key);
    } else if (resume == After) {
      all.push_back(column + beyond + value);
    }
    std::string order;
    for (const std::string& c : orderColumns)
      order += (order.empty() ? " ORDER BY " : ", ") + c + (range->backward ? " DESC" : "");
    return select + " " + source + whereSql(all) + order;
  }
  // The order value and the key of the range's first row, or its last: one seek from that end.
  std::string endSql(bool last) const {
    const std::string& column = orderColumns.front();
    const char* way = last != range->backward ? " DESC" : "";
    return "SELECT " + column + ", k " + source + whereSql(conditions) + " ORDER BY " + column + way + ", k" + way +
           " LIMIT 1";
  }
  void bind(sqlite3_stmt* st) const {
    bindRange(st, *range, length);
    for (size_t i = 0; i < matchValues.size(); ++i) bindText(st, int(i + 3), matchValues[i]);
  }
  // The last row stepped, as the statements that resume after it bind it: its key, and its index
  // value when the order starts with one.
  int resumeParameter() const { return int(matchValues.size()) + 3; }
  void bindResume(sqlite3_stmt* st, const std::string& key, const std::string& value) const {
    bindText(st, resumeParameter(), key);
    if (resumesByIndex()) bindText(st, resumeParameter() + 1, value);
  }
};

// Whether a stepped row is handed over, and whether its bytes read. With `stored` a row whose
// values differ is passed over undecoded; so is one whose key `wanted` refuses.
enum class Choice { Skip, Take, Damaged };
struct RowChooser {
  const std::vector<FieldType>& slots;
  const StoredMatch* stored;
  const std::function<bool(std::string_view key)>& wanted;
  std::vector<std::string> values;
  Choice choose(std::string_view key, sqlite3_stmt* st) {
    if (wanted && !wanted(key)) return Choice::Skip;
    if (!stored) return Choice::Take;
    const std::string_view blob = columnView(st, 1);
    if (!storedTexts(slots.data(), slots.size(), blob.data(), blob.size(), stored->positions, values))
      return Choice::Damaged;
    return values == stored->values ? Choice::Take : Choice::Skip;
  }
};

// Steps `st` to the range's end and gives `take` each row the scan hands over (key, blob,
// damaged), stopping early when `take` returns false; `started` is told once the first step is
// done, with its result (the statement then holds its read lock, or has failed), and stops the
// steps when it returns false; so does `goOn`, asked after every row stepped, taken or not.
// Returns SQLITE_DONE at the range's end, SQLITE_ROW when stopped, or the failure.
template <typename Take, typename Started = bool (*)(int), typename GoOn = bool (*)()>
int stepChosen(sqlite3_stmt* st, RowChooser& chooser, Take&& take, Started started = +[](int) { return true; },
               GoOn goOn = +[] { return true; }) {
  int rc = sqlite3_step(st);
  if (!started(rc)) return SQLITE_ROW;
  for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
    const std::string_view key = columnView(st, 0);
    if (const Choice c = chooser.choose(key, st); c != Choice::Skip)
      if (!take(key, columnView(st, 1), c == Choice::Damaged)) return SQLITE_ROW;
    if (!goOn()) return SQLITE_ROW;
  }
  return rc;
}

// What scans of this process share: the memory bound and the takes' settings (seams a test
// sets), what they have put in the temporary folder, and the pieces kept from ended scans.
zenfo::Seam<size_t> memoryBound{kScanMemoryBytes};
zenfo::Seam<ScanTakeSettings> takeSettings;
ScanTemporaryUse temporaryUse;

size_t pieceBytes() { return std::clamp(memoryBound.get() / 8, size_t(4) << 10, kScanPieceBytes); }

// Rows copied one after another: each a header (the key's size, the stored bytes' size with the
// top bit set for a row whose bytes did not read), the key, the stored bytes. A spilled piece has
// given its memory up and lies at `offset` in the scan's temporary file.
struct Piece {
  std::unique_ptr<char[]> bytes;
  size_t size = 0, capacity = 0;
  off_t offset = 0;
};

// Pieces of ended scans, up to the memory bound, so that the next ones copy into memory that is
// already there instead of faulting fresh pages in (which costs a scan in memory more than
// writing its rows to the temporary file and reading them back does).
std::vector<Piece> sparePieces;

// The folder of the scans' temporary files: $TMPDIR, else /tmp.
std::string temporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? folder : "/tmp";
}

// A temporary file nobody else can open: unnamed where the file system allows it, otherwise
// named and unlinked at once. -1 when none can be made.
int spillFile() {
  const std::string dir = temporaryFolder();
  int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string name = dir + "/zenfo-scan-XXXXXX";
  fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(name.c_str());
  return fd;
}

// The rows a scan has taken, in the order taken: in memory up to the bound, then in its
// temporary file (scan.h).
class TakenRows {
 public:
  TakenRows() : bound_(memoryBound.get()), pieceSize_(pieceBytes()) {}
  TakenRows(const TakenRows&) = delete;
  TakenRows& operator=(const TakenRows&) = delete;
  ~TakenRows() {
    if (fd_ >= 0) ::close(fd_);
    for (Piece& p : pieces_) keep(std::move(p));
    keep(std::move(free_));
  }

  // Forgets every row taken, for a take that starts again or goes on in a copy of the file; the
  // memory stays, the temporary file goes.
  void clear() {
    for (Piece& p : pieces_)
      if (p.bytes) giveUp(p);
    for (Piece& p : pieces_) keep(std::move(p));
    pieces_.clear();
    held_ = 0;
    end_ = 0;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  // Copies a row in; false when memory runs out.
  bool add(std::string_view key, std::string_view blob, bool damaged) {
    const size_t need = kHeader + key.size() + blob.size();
    if (pieces_.empty() || pieces_.back().size + need > pieces_.back().capacity) {
      if (!pieces_.empty()) settle(pieces_.back());
      Piece next = memoryFor(std::max(need, pieceSize_));
      if (!next.bytes) return false;
      pieces_.push_back(std::move(next));
    }
    Piece& p = pieces_.back();
    char* to = p.bytes.get() + p.size;
    const uint32_t sizes[2] = {uint32_t(key.size()), uint32_t(blob.size()) | (damaged ? kUnreadable : 0)};
    std::memcpy(to, sizes, kHeader);
    std::memcpy(to + kHeader, key.data(), key.size());
    std::memcpy(to + kHeader + key.size(), blob.data(), blob.size());
    p.size += need;
    return true;
  }

  // Memory of a piece, not in use until the next piece is begun or a spilled one read back (the
  // memory they take it from): the block a copy of the file passes through. Null when there is
  // none to be had; `size` its bytes.
  char* scratch(size_t& size) {
    if (!free_.bytes) free_ = memoryFor(pieceSize_);
    size = free_.capacity;
    return free_.bytes.get();
  }

  // Gives every row in the order taken to `visit(key, blob, damaged)` until it returns false. Ok,
  // or the failure to read a spilled piece back.
  template <typename Visit>
  isam::Status each(Visit&& visit) {
    for (Piece& p : pieces_) {
      const char* bytes = p.bytes.get();
      if (!bytes) {
        if (isam::Status status = readBack(p)) return status;
        bytes = free_.bytes.get();
      }
      for (size_t at = 0; at < p.size;) {
        uint32_t sizes[2];
        std::memcpy(sizes, bytes + at, kHeader);
        const std::string_view key(bytes + at + kHeader, sizes[0]);
        const std::string_view blob(key.data() + key.size(), sizes[1] & ~kUnreadable);
        at += kHeader + key.size() + blob.size();
        if (!visit(key, blob, (sizes[1] & kUnreadable) != 0)) return Ok;
      }
    }
    return Ok;
  }

 private:
  static constexpr size_t kHeader = 2 * sizeof(uint32_t);
  static constexpr uint32_t kUnreadable = 0x80000000u;

  // Memory for a piece: the one a spilled piece gave up, a spare one, or fresh.
  Piece memoryFor(size_t capacity) {
    Piece p;
    if (free_.bytes && free_.capacity >= capacity) {
      p = std::exchange(free_, Piece{});
    } else if (capacity == pieceSize_ && !sparePieces.empty() && sparePieces.back().capacity == capacity) {
      p = std::move(sparePieces.back());
      sparePieces.pop_back();
    } else {
      p.bytes.reset(new (std::nothrow) char[capacity]);
      p.capacity = p.bytes ? capacity : 0;
    }
    p.size = 0;
    return p;
  }

  void keep(Piece&& p) {
    if (p.bytes && p.capacity == pieceBytes() && (sparePieces.size() + 1) * p.capacity <= memoryBound.get())
      sparePieces.push_back(std::move(p));
  }

  // A piece just filled stays in memory while the scan's memory stays within the bound; past it,
  // it goes to the temporary file and its memory takes the next rows.
  void settle(Piece& p) {
    if (held_ + p.capacity <= bound_ || !spill(p)) held_ += p.capacity;
  }

  bool spill(Piece& p) {
    if (cannotSpill_) return false;
    if (fd_ < 0) fd_ = spillFile();
    // Bytes of a piece that could be written only in part lie past the pieces the file holds,
    // where nothing reads them.
    if (fd_ < 0 || !wholeAt(::pwrite, fd_, p.bytes.get(), p.size, end_)) {
      cannotSpill_ = true;
      return false;
    }
    p.offset = end_;
    end_ += off_t(p.size);
    temporaryUse.spilled += p.size;
    giveUp(p);
    p.bytes.reset();
    return true;
  }

  // The piece's memory becomes the free memory where it is more than that.
  void giveUp(Piece& p) {
    if (!free_.bytes || free_.capacity < p.capacity) {
      free_.bytes = std::move(p.bytes);
      free_.capacity = p.capacity;
    }
  }

  // Reads a spilled piece into the free memory.
  isam::Status readBack(const Piece& p) {
    if (!free_.bytes || free_.capacity < p.size) {
      free_.bytes.reset(new (std::nothrow) char[p.size]);
      free_.capacity = free_.bytes ? p.size : 0;
      if (!free_.bytes) return OutOfMemory;
    }
    return wholeAt(::pread, fd_, free_.bytes.get(), p.size, p.offset) ? isam::Status(Ok) : isam::Status(IoError);
  }

  const size_t bound_, pieceSize_;
  std::vector<Piece> pieces_;
  Piece free_;         // memory a spilled piece gave up
  size_t held_ = 0;    // memory of the pieces kept in memory, the one being filled aside
  int fd_ = -1;
  off_t end_ = 0;
  bool cannotSpill_ = false;
};

// Ends the read transaction a take began, however the take ends: an exception out of a
// wantedKeys filter or a failed allocation must not leave the handle inside it, where every other
// process's commit would wait for it and the handle's next put would land in it and never commit.
struct TakeTransactionEnd {
  // Made in place only: a copy would end the transaction twice, the first time at once.
  explicit TakeTransactionEnd(const RangeRead& read) : r(read) {}
  TakeTransactionEnd(const TakeTransactionEnd&) = delete;
  const RangeRead& r;
  ~TakeTransactionEnd() {
    // It only read: its end writes nothing. A failed read may have ended it already.
    isam::Status ended = IoError;
    try {
      ended = execute(r.handle, *r.f, "COMMIT");
    } catch (...) {
    }
    if (ended != Ok && !sqlite3_get_autocommit(r.f->db)) sqlite3_exec(r.f->db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
};

// The pages of the data file `schema` names on `db`, as the read transaction open on it sees them:
// as many as its header counts (as many as its size holds when that count is stale, as SQLite
// counts them), and their size; 0 when its first page does not read as a database header.
uint64_t pagesOf(sqlite3* db, const char* schema, sqlite3_file*& file, uint32_t& pageSize) {
  file = openFileOf(db, schema);
  unsigned char bytes[DatabaseHeader::kSize];
  sqlite3_int64 size = 0;
  if (!file || file->pMethods->xRead(file, bytes, sizeof bytes, 0) != SQLITE_OK ||
      file->pMethods->xFileSize(file, &size) != SQLITE_OK)
    return 0;
  const DatabaseHeader header = DatabaseHeader::parse(bytes);
  if (!header.valid()) return 0;
  pageSize = header.pageSize;
  return header.believedPageCount() ? header.believedPageCount() : uint64_t(size) / header.pageSize;
}

// Copies the pages of that file into `fd`, `blockSize` bytes at a time through `block`. The first
// page is read whole and checked, as SQLite reads it; the others pass unchecked, to be checked as
// the copy is read; `copied` the copy's size. False when a read comes short or fails, or a write
// fails.
bool copyPages(sqlite3* db, const char* schema, int fd, char* block, size_t blockSize, size_t& copied) {
  sqlite3_file* file = nullptr;
  uint32_t pageSize = 0;
  copied = size_t(pagesOf(db, schema, file, pageSize) * pageSize);
  return copied && blockSize >= pageSize &&
         copyFileBytes(file, copied, pageSize, blockSize, reinterpret_cast<unsigned char*>(block), fd) == Ok;
}

// A copy of a data file, made under a take's read transaction, that the take goes on in with no
// lock held (scan.h): a temporary file without a name (spillFile), read as an immutable file
// through the engine's page checks. It goes when the take ends.
class FileCopy {
 public:
  FileCopy() = default;
  FileCopy(const FileCopy&) = delete;
  FileCopy& operator=(const FileCopy&) = delete;
  ~FileCopy() { sqlite3_close_v2(db_); }

  // Copies the file `schema` names on `db` through `block` and opens the copy; false, and nothing
  // left, when it cannot (no temporary folder, a full disk, a read that fails).
  bool make(sqlite3* db, const char* schema, char* block, size_t blockSize) {
    const int fd = spillFile();
    if (fd < 0) return false;
    size_t bytes = 0;
    const bool made = copyPages(db, schema, fd, block, blockSize, bytes) && open(fd);
    temporaryUse.copies += made;
    temporaryUse.copied += made ? bytes : 0;
    // The connection holds a descriptor of its own, which keeps the copy until it closes.
    ::close(fd);
    return made;
  }
  // The connection to the copy; null before it is made.
  sqlite3* db() const { return db_; }

 private:
  // Opened through the descriptor's own path, which the engine's VFS takes as it is: the copy
  // never has a name, so a process killed at any point of making or opening it leaves nothing.
  bool open(int fd) {
    const std::string name = "file:/proc/self/fd/" + std::to_string(fd) + "?immutable=1";
    if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, vfsName()) ==
            SQLITE_OK &&
        registerEngineSql(db_) == SQLITE_OK)
      return true;
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return false;
  }

  sqlite3* db_ = nullptr;
};

// Where a take stands (scan.h): the change counter of the state its rows come from, the last row
// it stepped (resume Start: none yet), whether a gap since the last start passed with no commit,
// since when it has gone whole, the range's first and last rows (order value and key), what it
// decides by, and the copy.
struct TakePosition {
  std::optional<uint32_t> state;
  RangeRead::Resume resume = RangeRead::Start;
  std::string lastKey, lastValue;
  bool quietGap = false;
  std::chrono::steady_clock::time_point wholeSince;
  std::string first[2], last[2];
  TakePolicy policy{{kScanTakePartTime, kScanTakeRestarts, kScanCopyPagesPerPageRead}};
  FileCopy copy;
};

// The pages the connection has read from its files since the count was last reset (`reset`: now).
int64_t pagesRead(sqlite3* db, bool reset = false) {
  int now = 0, highest = 0;
  sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &now, &highest, reset);
  return now;
}

// The order value and the key of the range's first row or its last, as the take's read
// transaction sees them; left empty when they cannot be read (the take then copies at the latest).
void endOfRange(const RangeRead& r, bool last, std::string (&end)[2]) {
  Statement s;
  if (statementFor(r.handle, *r.f, r.endSql(last), s) != Ok) return;
  r.bind(s.st);
  if (sqlite3_step(s.st) != SQLITE_ROW) return;
  for (int i = 0; i < 2; ++i) end[i].assign(columnView(s.st, i));
}

// How far the row at order value `value` and key `key` lies between the range's first and last
// rows (below 0: not known): on the order values, or on the keys where the range's ends share their
// value.
double positionOf(const TakePosition& take, std::string_view value, std::string_view key) {
  if (take.first[0].empty() || take.last[0].empty()) return -1;
  const bool byKey = take.first[0] == take.last[0];
  return progressBetween(take.first[byKey], take.last[byKey], byKey ? key : value);
}

// What the first step of a part's statement found of the file's change counter.
struct CounterHeld {
  uint32_t value = 0;
  bool moved = false, unreadable = false;
};

// At the first step of a part's statement (`first`: what it answered), holds the change counter
// against the take's state, once in the part's transaction (`held`); whether the statement goes
// on: not when a commit moved the counter, nor when it cannot be read.
bool holdCounter(const RangeRead& r, TakePosition& take, int first, bool& held, CounterHeld& counter) {
  // A take that had to wait has marked the gate; the mark goes once it reads: a writer begins its
  // transaction meanwhile and waits for the part at its commit, never for the visitor.
  const WaitMarkRelease released(*r.f->gate);
  if (held || (first != SQLITE_ROW && first != SQLITE_DONE)) return true;
  held = true;
  if (!fileChangeCounter(r.f->db, r.f->schema.c_str(), counter.value)) return !(counter.unreadable = true);
  if (!take.state) take.state = counter.value;
  counter.moved = counter.value != *take.state;
  take.quietGap = take.quietGap || (!counter.moved && take.resume != RangeRead::Start);
  return !counter.moved;
}

// Starts the take again from the range's start, in the transaction that saw the counter move to
// `counter`; where it goes whole, prices the copy and seeks to the range's ends, and its pages read
// are counted from here (the commit emptied the cache).
void startAgain(const RangeRead& r, TakenRows& rows, TakePosition& take, uint32_t counter) {
  rows.clear();
  take.state = counter;
  take.resume = RangeRead::Start;
  if (!take.policy.startsAgain(std::exchange(take.quietGap, false))) return;
  take.wholeSince = std::chrono::steady_clock::now();
  sqlite3_file* file = nullptr;
  uint32_t pageSize = 0;
  take.policy.wentWhole(int64_t(pagesOf(r.f->db, r.f->schema.c_str(), file, pageSize)));
  endOfRange(r, false, take.first);
  endOfRange(r, true, take.last);
  pagesRead(r.f->db, true);
}

// Whether the part ends at its `stepped`-th row, the row `st` stands at, begun at `began`: as the
// policy judges, a take gone whole only to copy the file (it goes whole in the part whose first
// step saw the counter move: every row this part stepped is the whole take's).
bool partEndsAt(const RangeRead& r, TakePosition& take, sqlite3_stmt* st, size_t stepped,
                std::chrono::steady_clock::time_point began) {
  const auto since = [](std::chrono::steady_clock::time_point from) {
    return [from] { return std::chrono::steady_clock::now() - from; };
  };
  if (!take.policy.whole()) return take.policy.partEnds(stepped, since(began));
  return take.policy.copies(stepped, since(take.wholeSince), [&] { return pagesRead(r.f->db); }, [&] {
    return positionOf(take, columnView(st, r.resumesByIndex() ? 2 : 0), columnView(st, 0));
  });
}

// Copies the file for a take gone whole, through the piece that is to take the next rows, and drops
// the rows taken (the copy holds the state they came from). Where no copy can be made the take
// holds the rest of its range (scan.h): false.
bool copyForTake(const RangeRead& r, TakenRows& rows, TakePosition& take) {
  size_t blockSize = 0;
  char* block = rows.scratch(blockSize);
  if (!(block && take.copy.make(r.f->db, r.f->schema.c_str(), block, blockSize))) {
    take.policy.forgoCopy();
    return false;
  }
  rows.clear();
  return true;
}

// One part of a take, under its own read transaction (scan.h): the range from where the take
// stands until the part's time is up (its rows, where a test sets them), the take gone whole
// copies the file, or the range ends, with what `afterRows` says once it has ended. A moved change
// counter starts the take again in this transaction. `more` tells whether the range goes on, in
// another part or in the copy. The rows taken before a failure are kept, to be handed over before
// it, as a streamed scan does.
isam::Status takePart(const RangeRead& r, TakenRows& rows, TakePosition& take, isam::Status& after, bool& more) {
  more = false;
  if (isam::Status status = execute(r.handle, *r.f, "BEGIN")) return status;
  const TakeTransactionEnd end{r};
  const auto began = std::chrono::steady_clock::now();
  take.policy.setRows(takeSettings.get().partRows, takeSettings.get().copyAfterRows);
  size_t stepped = 0;
  bool held = false; // the counter has been held against the take's state in this transaction
  for (;;) {
    Statement s;
    if (isam::Status status = statementFor(r.handle, *r.f, r.sql(take.resume), s)) return status;
    sqlite3_stmt* const st = s.st;
    r.bind(st);
    if (take.resume != RangeRead::Start) r.bindResume(st, take.lastKey, take.lastValue);
    RowChooser chooser{r.slots, r.stored, r.range->wantedKeys, {}};
    bool full = false, bounded = false;
    CounterHeld counter;
    const int rc = stepChosen(
        st, chooser,
        [&](std::string_view key, std::string_view blob, bool damaged) {
          full = !rows.add(key, blob, damaged);
          return !full;
        },
        [&](int first) { return holdCounter(r, take, first, held, counter); },
        [&] {
          if (!partEndsAt(r, take, st, ++stepped, began)) return true;
          take.lastKey.assign(columnView(st, 0));
          if (r.resumesByIndex()) take.lastValue.assign(columnView(st, 2));
          bounded = true;
          return false;
        });
    if (counter.unreadable) return IoError;
    if (counter.moved) {
      startAgain(r, rows, take, counter.value);
      continue;
    }
    if (full) return OutOfMemory;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return statusFromSqlite(r.f->db, rc);
    if (bounded) {
      take.resume = RangeRead::Same;
      if (take.policy.whole() && !copyForTake(r, rows, take)) continue;
      more = true;
      return Ok;
    }
    if (take.resume == RangeRead::Same && r.resumesByIndex()) {
      take.resume = RangeRead::After;
      continue;
    }
    if (r.afterRows) after = r.afterRows(nullptr);
    return Ok;
  }
}

// Takes the range's rows in parts (scan.h): between two parts a writer that waited for one
// commits before the next begins. It ends with the range, or with a copy of the file made, that
// the whole range is then read from. A scan kept busy hands over nothing, whichever part waited.
isam::Status takeRows(const RangeRead& r, TakenRows& rows, TakePosition& take, isam::Status& after) {
  for (;;) {
    bool more = false;
    const isam::Status status = takePart(r, rows, take, after, more);
    if (status == Busy) rows.clear();
    if (status != Ok || !more) return status;
    if (take.copy.db()) {
      if (const auto& copied = takeSettings.get().afterCopy) copied();
      return Ok;
    }
    if (const auto& between = takeSettings.get().betweenParts) between();
    yieldToWaitingReaders(r.f->gate->fd);
  }
}

// Steps `st`, the range's statement on the handle's connection or on `copy` (null: none), handing
// each record over as it is read, and then asks `afterRows`.
isam::Status stepRange(const RangeRead& r, sqlite3* copy, sqlite3_stmt* st, const ScanVisitor& visit, bool& stopped) {
  r.bind(st);
  const isam::Status status = stepRecords(
      copy ? copy : r.f->db, st, *r.f->tmpl,
      [&](const std::string& key, const Record& record) {
        stopped = !visit(key, record);
        return !stopped;
      },
      {}, r.stored, r.range->wantedKeys);
  if (status != Ok || stopped || !r.afterRows) return status;
  return r.afterRows(copy);
}

// Reads the range on the handle's own connection outside any transaction: takes its rows, then
// hands them over with the read transaction ended; or, where the take went on in a copy of the
// file, the whole range from the copy as it is read (the copy holds the state the take's rows came
// from, and it is the scan's alone: nothing is locked while the visitor works). Nothing touches
// the handle once the visitor runs, which may close it.
isam::Status takeThenVisit(const RangeRead& r, const ScanVisitor& visit, bool& stopped) {
  TakenRows rows;
  TakePosition take;
  isam::Status status, after = Ok;
  {
    // However the take ends, a mark it left on the gate goes with it, before the visitor runs.
    const WaitMarkRelease released(*r.f->gate);
    status = takeRows(r, rows, take, after);
  }
  if (sqlite3* const copy = take.copy.db(); copy && status == Ok) {
    Statement s;
    if (isam::Status failed = ownStatement(copy, r.sql(), s)) return failed;
    return stepRange(r, copy, s.st, visit, stopped);
  }
  std::string key;
  Record record;
  bool damaged = false;
  const isam::Status read = rows.each([&](std::string_view rowKey, std::string_view blob, bool unreadable) {
    if (unreadable || !decodeSlots(r.slots, blob.data(), blob.size(), record)) {
      damaged = true;
      return true;
    }
    key.assign(rowKey);
    stopped = !visit(key, record);
    return !stopped;
  });
  if (read != Ok) return read;
  if (stopped || status == Ok) return damaged ? isam::Status(Corrupt) : stopped ? isam::Status(Ok) : after;
  return status;
}

// Reads the range and hands its records over: taken whole on the handle's own connection outside
// any transaction, else stepping one statement under the transaction the handle reads in.
isam::Status readRange(const RangeRead& r, const ScanVisitor& visit, bool& stopped) {
  stopped = false;
  if (r.f->ownConnection && sqlite3_get_autocommit(r.f->db)) return takeThenVisit(r, visit, stopped);
  // The visitor runs while the statement is stepped: until the scan ends, the engine refuses the
  // calls that would take the statement or its transaction away (closing the handle, ending the
  // transaction or unit); the handle, its gate and its statements so outlive the scan.
  const StreamedScan streaming(r.handle);
  const WaitMarkRelease released(*r.f->gate);
  Statement s;
  if (isam::Status status = statementFor(r.handle, *r.f, r.sql(), s)) return status;
  return stepRange(r, nullptr, s.st, visit, stopped);
}

// Whether the file holds the index; when it does not, one try per handle to make it, outside any
// unit or transaction and without waiting long for another process: a reader must not stall.
bool ownIndexReady(int32_t handle, const HandleParts& f, int index, const OwnIndex& own) {
  // A wait for another process marks the gate; the mark goes when this ends.
  const WaitMarkRelease released(*f.gate);
  const std::string sql = "SELECT 1 FROM " + f.schema + ".sqlite_master WHERE type = 'index' AND name = ?1";
  bool present;
  {
    Statement s;
    if (statementFor(handle, f, sql, s) != Ok) return false;
    bindText(s.st, 1, own.name);
    present = sqlite3_step(s.st) == SQLITE_ROW;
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

// How a plain scan of the range reads it: ?1 its first value, ?2 its last.
RangeRead plainRead(int32_t handle, const HandleParts& f, const ScanRange& range, int length) {
  RangeRead r;
  r.handle = handle;
  r.f = &f;
  r.range = &range;
  r.length = length;
  const std::string c = rangeColumn(range.index);
  r.source = "FROM " + f.schema + ".records";
  if (range.from) r.conditions.push_back(c + " >= ?1");
  if (range.to) r.conditions.push_back(c + " <= ?2");
  r.orderColumns = range.index == 0 ? std::vector<std::string>{"k"} : std::vector<std::string>{c, "k"};
  r.slots = slotTypes(*f.tmpl);
  return r;
}

// A scan matching fields: through the engine's own index when the file has it, else testing the
// stored bytes of every record of the range.
isam::Status matchedScan(int32_t handle, const HandleParts& f, const ScanRange& range, int length,
                    std::vector<FieldMatch> matches, const ScanVisitor& visit) {
  const Template& tmpl = *f.tmpl;
  std::sort(matches.begin(), matches.end(), [](const FieldMatch& a, const FieldMatch& b) { return a.field < b.field; });
  for (size_t i = 0; i < matches.size(); ++i) {
    const int field = matches[i].field;
    if (field < 1 || static_cast<size_t>(field) > tmpl.fields.size() || tmpl.fields[size_t(field - 1)].arrayCount > 0 ||
        (i > 0 && matches[i - 1].field == field))
      return BadArgument;
  }
  RangeRead r = plainRead(handle, f, range, length);
  StoredMatch stored;
  std::vector<int> fields;
  for (const FieldMatch& m : matches) {
    stored.positions.push_back(firstSlotOf(tmpl, m.field));
    stored.values.push_back(m.value);
    fields.push_back(m.field);
  }
  const OwnIndex own = ownIndexOf(tmpl, range.index, fields);
  bool stopped = false;
  if (!ownIndexReady(handle, f, range.index, own)) {
    r.stored = &stored;
    return readRange(r, visit, stopped);
  }

  // A range of one value is sought as that value, so that the index seeks on the matched values
  // after it as well.
  const std::string c = rangeColumn(range.index);
  const bool seekOne = range.from && range.to && *range.from == *range.to;
  if (seekOne) r.conditions = {c + " = ?1"};
  const std::vector<std::string> rangeOnly = r.conditions;
  r.source += " INDEXED BY " + own.name;
  for (size_t i = 0; i < own.values.size(); ++i) r.conditions.push_back(own.values[i] + " = ?" + std::to_string(i + 3));
  r.matchValues = stored.values;
  // The index orders the rows by its column, the matched values (one value each) and the key:
  // over a range of values the statement is ordered on all of them, so that it needs no sorting;
  // with the index value sought, or on the primary key, the matched values are fixed and the key
  // orders what is left.
  if (!seekOne && range.index != 0) {
    r.orderColumns = {c};
    r.orderColumns.insert(r.orderColumns.end(), own.values.begin(), own.values.end());
    r.orderColumns.push_back("k");
  } else {
    r.orderColumns = {"k"};
  }
  // A record whose bytes do not read holds no values in the index, so no match finds it: the
  // range is asked for such records apart, under the same read transaction, and a scan that met
  // one ends with Corrupt as always.
  r.afterRows = [&](sqlite3* copy) -> isam::Status {
    std::vector<std::string> unreadable = rangeOnly;
    unreadable.push_back(own.values.front() + " IS NULL");
    Statement s;
    const std::string sql =
        "SELECT k, d FROM " + f.schema + ".records INDEXED BY " + own.name + whereSql(unreadable) + " LIMIT 1";
    if (isam::Status failed = copy ? ownStatement(copy, sql, s) : statementFor(handle, f, sql, s)) return failed;
    bindRange(s.st, range, length);
    const int rc = sqlite3_step(s.st);
    if (rc == SQLITE_ROW) return Corrupt;
    return rc == SQLITE_DONE ? isam::Status(Ok) : statusFromSqlite(copy ? copy : f.db, rc);
  };
  return readRange(r, visit, stopped);
}

} // namespace

namespace isam {

namespace detail {

double progressBetween(std::string_view first, std::string_view last, std::string_view at) {
  // Numbers (all digits after their blanks) are ordered by their values: they are read right-aligned.
  std::string texts[3] = {std::string(first), std::string(last), std::string(at)};
  if (std::all_of(std::begin(texts), std::end(texts), [](const std::string& s) {
        const size_t digits = s.find_first_not_of(' ');
        return digits != std::string::npos && s.find_first_not_of("0123456789", digits) == std::string::npos;
      })) {
    size_t width = 0;
    for (std::string& s : texts) width = std::max(width, (s = s.substr(s.find_first_not_of(' '))).size());
    for (std::string& s : texts) s.insert(0, width - s.size(), '0');
  }
  size_t common = 0;
  while (common < texts[0].size() && common < texts[1].size() && texts[0][common] == texts[1][common]) ++common;
  // Each character after the shared prefix a digit of one number: of ten values where all three
  // hold a digit there, else of 256; as many as a double holds exactly.
  double values[3] = {0, 0, 0}, scale = 1;
  for (size_t i = common; scale < 1e15; ++i) {
    const auto character = [&](const std::string& s) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; };
    const bool digits = std::all_of(std::begin(texts), std::end(texts), [&](const std::string& s) {
      return character(s) >= '0' && character(s) <= '9';
    });
    for (int t = 0; t < 3; ++t) values[t] = values[t] * (digits ? 10 : 256) + (digits ? character(texts[t]) - '0' : character(texts[t]));
    scale *= digits ? 10 : 256;
  }
  const double span = values[1] - values[0];
  if (span == 0) return -1;
  return std::clamp((values[2] - values[0]) / span, 0.0, 1.0);
}

isam::Status stepRecords(sqlite3* db, sqlite3_stmt* st, const Template& tmpl, const ScanVisitor& visit,
                    const std::function<void(const std::string& key)>& unreadable, const StoredMatch* match,
                    const std::function<bool(std::string_view key)>& wanted) {
  const std::vector<FieldType> slots = slotTypes(tmpl);
  RowChooser chooser{slots, match, wanted, {}};
  std::string key;
  Record record;
  bool damaged = false, stopped = false;
  const int rc = stepChosen(st, chooser, [&](std::string_view stepKey, std::string_view blob, bool bad) {
    key.assign(stepKey);
    if (bad || !decodeSlots(slots, blob.data(), blob.size(), record)) {
      damaged = true;
      if (unreadable) unreadable(key);
      return true;
    }
    stopped = !visit(key, record);
    return !stopped;
  });
  const isam::Status result =
      rc == SQLITE_DONE || stopped ? (damaged ? isam::Status(Corrupt) : isam::Status(Ok)) : statusFromSqlite(db, rc);
  sqlite3_reset(st);
  return result;
}

size_t setScanMemoryBound(size_t bytes) {
  sparePieces.clear();
  return memoryBound.set(bytes ? bytes : kScanMemoryBytes);
}

ScanTemporaryUse scanTemporaryUse() { return temporaryUse; }

ScanTakeSettings setScanTakeSettings(ScanTakeSettings settings) { return takeSettings.set(std::move(settings)); }

} // namespace detail

Status scan(int32_t handle, const ScanRange& range, const ScanVisitor& visit) { return scan(handle, range, {}, visit); }

// A read kept waiting by a writer marks the file's gate like any other call; each part that reads
// releases the mark when it is done, before any visitor runs: a visitor may close the handle, and
// the gate with it.
Status scan(int32_t handle, const ScanRange& range, const std::vector<FieldMatch>& match, const ScanVisitor& visit) {
  HandleParts f;
  if (!handleParts(handle, f)) return BadHandle;
  // A report through a handle whose files another workstation replaced (a restore, a rebuild)
  // would print books nobody else sees any more: it reads nothing, and the caller opens them again.
  if (replacedForOwnCall(handle)) return Replaced;
  const Template& tmpl = *f.tmpl;
  if (!visit || range.index < 0 || static_cast<size_t>(range.index) > tmpl.fields.size()) return BadArgument;
  int length = 0;
  if (range.index > 0) {
    length = tmpl.fields[static_cast<size_t>(range.index - 1)].indexLength;
    if (length <= 0) return BadArgument;
  }
  if (!match.empty()) return matchedScan(handle, f, range, length, match, visit);
  bool stopped = false;
  return readRange(plainRead(handle, f, range, length), visit, stopped);
}

std::string indexValueOf(int32_t handle, int index, const Record& record) {
  HandleParts f;
  if (!handleParts(handle, f) || index <= 0 || static_cast<size_t>(index) > f.tmpl->fields.size() ||
      f.tmpl->fields[static_cast<size_t>(index - 1)].indexLength <= 0)
    return {};
  return indexValue(*f.tmpl, record, index);
}

} // namespace isam
