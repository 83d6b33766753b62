// Range scans: a report reads a range of one index in batches taken under short read
// transactions and visits each batch after its transaction has ended, so that writers wait only
// while rows are taken (scan.h says how a scan still sees one state of the file).
#include "isam/scan.h"
#include "isam/internal.h"
#include "isam/row_digest.h"

#include <algorithm>
#include <cstring>
#include <memory>

using namespace isam;
using namespace isam::detail;

namespace {

std::string rangeColumn(int index) { return index == 0 ? "k" : indexColumn(index); }

std::string whereSql(const std::vector<std::string>& conditions) {
  std::string sql;
  for (const std::string& c : conditions) sql += (sql.empty() ? " WHERE " : " AND ") + c;
  return sql;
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

std::string_view columnView(sqlite3_stmt* st, int i) {
  const auto p = static_cast<const char*>(sqlite3_column_blob(st, i));
  return {p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, i))};
}

// How a scan reads its range: the statement's source and conditions, the columns that order it,
// and the tests a row must pass to be handed over. A batch after the first starts after the
// last row stepped, a position given by the columns that order the rows from there on.
struct RangeRead {
  int32_t handle = 0;
  const HandleParts* f = nullptr;
  const ScanRange* range = nullptr;
  int length = 0;                       // the index's length (0 for the primary key)
  std::string source;                   // "SELECT k, d FROM ..."
  std::vector<std::string> fixed;       // conditions every statement keeps (a seek, the matches)
  std::string from, to;                 // the range's ends as conditions (?1, ?2); empty: open
  std::vector<std::string> matchValues; // bound as ?3, ?4, ...
  std::vector<std::string> orderColumns; // ending with the primary key
  // The position: columns and the values bound to them (":v" the index value, ":k" the key).
  std::vector<std::string> positionColumns, positionValues;
  const StoredMatch* stored = nullptr;
  std::vector<FieldType> slots;

  enum Part { Whole, After, UpTo };
  // The whole range; the rows after the last one stepped (the batch to come); or those up to it
  // and including it (the rows taken so far). The end the position stands for is left out, so
  // that the statement seeks on the position.
  std::string sql(Part part = Whole) const {
    const bool back = range->backward;
    std::vector<std::string> all = fixed;
    if (!from.empty() && !(part == After && !back) && !(part == UpTo && back)) all.push_back(from);
    if (!to.empty() && !(part == After && back) && !(part == UpTo && !back)) all.push_back(to);
    if (part != Whole) {
      const char* op = part == After ? (back ? " < " : " > ") : (back ? " >= " : " <= ");
      all.push_back(list(positionColumns) + op + list(positionValues));
    }
    std::string order;
    for (const std::string& c : orderColumns) order += (order.empty() ? " ORDER BY " : ", ") + c + (back ? " DESC" : "");
    return source + whereSql(all) + order;
  }
  void bind(sqlite3_stmt* st) const {
    bindRange(st, *range, length);
    for (size_t i = 0; i < matchValues.size(); ++i) bindText(st, int(i + 3), matchValues[i]);
  }

 private:
  static std::string list(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& i : items) out += (out.empty() ? "" : ", ") + i;
    return items.size() == 1 ? out : "(" + out + ")";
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

// What a scan has handed over: how many rows, and a running digest over them in order.
struct Handed {
  size_t rows = 0;
  uint64_t digest = 0;
  void add(uint64_t row) {
    ++rows;
    digest = (digest ^ row) * 0x100000001B3ull + rows;
  }
  bool operator==(const Handed&) const = default;
};

// The rows of one batch, copied out of the file: each key followed by its stored bytes.
struct Batch {
  struct Row {
    uint32_t start, keySize, blobSize;
    bool damaged;
  };
  std::unique_ptr<char[]> bytes;
  size_t used = 0, capacity = 0;
  std::vector<Row> rows;
  std::string lastValue, lastKey; // the last row stepped: the next batch starts after it
  void clear() {
    used = 0;
    rows.clear();
  }
  // Copies the row in and returns its digest.
  uint64_t add(std::string_view key, std::string_view blob, bool damaged) {
    const size_t need = used + key.size() + blob.size();
    if (need > capacity) {
      const size_t grown = std::max(need, std::max(capacity * 2, size_t(64) << 10));
      std::unique_ptr<char[]> larger(new char[grown]);
      if (used) std::memcpy(larger.get(), bytes.get(), used);
      bytes = std::move(larger);
      capacity = grown;
    }
    rows.push_back({uint32_t(used), uint32_t(key.size()), uint32_t(blob.size()), damaged});
    char* to = bytes.get() + used;
    used = need;
    const uint64_t keyDigest = digestBytes<true>(to, key.data(), key.size());
    return rowDigest(keyDigest, digestBytes<true>(to + key.size(), blob.data(), blob.size()));
  }
  std::string_view key(const Row& r) const { return {bytes.get() + r.start, r.keySize}; }
  std::string_view blob(const Row& r) const { return {bytes.get() + r.start + r.keySize, r.blobSize}; }
};

// Batches kept from ended scans for the next ones: a scan then copies its rows into memory that
// is already there, most likely still in the processor's cache, instead of growing fresh memory
// every time. A visitor that scans again takes another one.
std::vector<std::unique_ptr<Batch>> spareBatches;
constexpr size_t kSpareBatches = 2;

struct BatchLease {
  std::unique_ptr<Batch> batch;
  BatchLease() {
    if (spareBatches.empty()) {
      batch = std::make_unique<Batch>();
    } else {
      batch = std::move(spareBatches.back());
      spareBatches.pop_back();
    }
  }
  ~BatchLease() {
    batch->clear();
    // One stretched by a record far larger than the rest is not kept.
    if (spareBatches.size() < kSpareBatches && batch->capacity <= 2 * kScanBatchBytes)
      spareBatches.push_back(std::move(batch));
  }
};

// Steps `st` and gives `take` each row the scan hands over (key, blob, damaged); stops after
// `rowLimit` rows stepped or when `take` returns false, the statement left on that row. Returns
// SQLITE_ROW when it stopped so, SQLITE_DONE at the range's end, or the failure.
template <typename Take>
int stepChosen(sqlite3_stmt* st, RowChooser& chooser, size_t rowLimit, Take&& take) {
  size_t stepped = 0;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const std::string_view key = columnView(st, 0);
    bool more = true;
    if (const Choice c = chooser.choose(key, st); c != Choice::Skip) more = take(key, columnView(st, 1), c == Choice::Damaged);
    if (++stepped >= rowLimit || !more) return SQLITE_ROW;
  }
  return rc;
}

// One scan taking its range batch by batch.
class BatchedScan {
 public:
  explicit BatchedScan(const RangeRead& read)
      : r_(read), chooser_{read.slots, read.stored, read.range->wantedKeys, {}}, firstSql_(read.sql()),
        nextSql_(read.sql(RangeRead::After)), handedSql_(read.sql(RangeRead::UpTo)) {}

  // Hands over every row of the range; `stopped` when the visitor ended it.
  int16_t run(const ScanVisitor& visit, bool& stopped) {
    bool damaged = false;
    std::string key;
    Record record;
    for (bool first = true;; first = false) {
      bool more = false;
      int16_t status;
      // The visitor may have closed the handle or given it to a unit: what was read so far no
      // longer says where to go on.
      HandleParts now;
      if (!first && !handleParts(r_.handle, now)) return BadHandle;
      if (!first && (now.opening != r_.f->opening || now.db != r_.f->db)) return BadArgument;
      {
        // A batch that had to wait has marked the gate; the mark goes with the batch, or writers
        // would hold back for it while the visitor works.
        const WaitMarkRelease released(*r_.f->gate);
        status = first ? takeFirst(more) : takeNext(more);
      }
      if (status != Ok) return status;
      for (const Batch::Row& row : batch_.rows) {
        const std::string_view blob = batch_.blob(row);
        if (row.damaged || !decodeSlots(r_.slots, blob.data(), blob.size(), record)) {
          damaged = true;
          continue;
        }
        key.assign(batch_.key(row));
        if (!visit(key, record)) {
          stopped = true;
          return damaged ? int16_t(Corrupt) : int16_t(Ok);
        }
      }
      if (!more) return damaged ? int16_t(Corrupt) : int16_t(Ok);
    }
  }

 private:
  // Copies the rows of the batch from `st`; `more` when the range goes on after it.
  int16_t take(sqlite3_stmt* st, bool& more) {
    batch_.clear();
    // The rows count as handed over only if another batch follows: only then can a later
    // batch find them changed.
    Handed handed = handed_;
    const int rc = stepChosen(st, chooser_, kScanBatchRows, [&](std::string_view key, std::string_view blob, bool damaged) {
      handed.add(batch_.add(key, blob, damaged));
      return batch_.used < kScanBatchBytes;
    });
    more = rc == SQLITE_ROW;
    if (!more) return rc == SQLITE_DONE ? int16_t(Ok) : statusFromSqlite(r_.f->db, rc);
    handed_ = handed;
    batch_.lastKey.assign(columnView(st, 0));
    return r_.range->index == 0 ? int16_t(Ok) : lastIndexValue();
  }

  // The index value of the last row stepped, read under the batch's transaction (asked apart, so
  // that the statement of the batch takes no column more for every row).
  int16_t lastIndexValue() {
    sqlite3_stmt* st = nullptr;
    bool own = false;
    const std::string sql = "SELECT " + indexColumn(r_.range->index) + " FROM " + r_.f->schema + ".records WHERE k = ?1";
    if (int16_t status = statementFor(r_.handle, *r_.f, sql, st, own)) return status;
    const Reset reset{st, own};
    bindText(st, 1, batch_.lastKey);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) return statusFromSqlite(r_.f->db, rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
    batch_.lastValue.assign(columnView(st, 0));
    return Ok;
  }

  int16_t statement(const std::string& sql, sqlite3_stmt*& st, bool& own) {
    if (int16_t status = statementFor(r_.handle, *r_.f, sql, st, own)) return status;
    r_.bind(st);
    return Ok;
  }

  void bindPosition(sqlite3_stmt* st) const {
    if (const int i = sqlite3_bind_parameter_index(st, ":v")) bindText(st, i, batch_.lastValue);
    bindText(st, sqlite3_bind_parameter_index(st, ":k"), batch_.lastKey);
  }

  // The count of commits by other connections the file has seen, read under the open read
  // transaction.
  int16_t dataVersion(int64_t& out) {
    sqlite3_stmt* st = nullptr;
    bool own = false;
    if (int16_t status = statementFor(r_.handle, *r_.f, "PRAGMA main.data_version", st, own)) return status;
    const Reset reset{st, own};
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) return statusFromSqlite(r_.f->db, rc);
    out = sqlite3_column_int64(st, 0);
    return Ok;
  }

  int16_t takeFirst(bool& more) {
    sqlite3_stmt* st = nullptr;
    bool own = false;
    if (int16_t status = statement(firstSql_, st, own)) return status;
    const Reset reset{st, own};
    if (int16_t status = take(st, more)) return status;
    // The statement still holds the read transaction the batch was taken under.
    return more ? dataVersion(version_) : int16_t(Ok);
  }

  // Under one read transaction: the rows handed over so far checked when somebody has committed
  // since the last batch, then the next batch.
  int16_t takeNext(bool& more) {
    const bool ownTransaction = sqlite3_get_autocommit(r_.f->db) != 0;
    if (ownTransaction)
      if (int16_t status = execute("BEGIN")) return status;
    const int16_t status = readNext(more);
    // It only read: its end writes nothing.
    if (ownTransaction) execute("COMMIT");
    return status;
  }

  // Runs a statement without rows, prepared once per handle.
  int16_t execute(const char* sql) {
    sqlite3_stmt* st = nullptr;
    bool own = false;
    if (int16_t status = statementFor(r_.handle, *r_.f, sql, st, own)) return status;
    const Reset reset{st, own};
    const int rc = sqlite3_step(st);
    return rc == SQLITE_DONE ? int16_t(Ok) : statusFromSqlite(r_.f->db, rc);
  }

  int16_t readNext(bool& more) {
    int64_t version = 0;
    if (int16_t status = dataVersion(version)) return status;
    if (version != version_) {
      if (int16_t status = checkHanded()) return status;
      version_ = version;
    }
    sqlite3_stmt* st = nullptr;
    bool own = false;
    if (int16_t status = statement(nextSql_, st, own)) return status;
    const Reset reset{st, own};
    bindPosition(st);
    return take(st, more);
  }

  // Busy unless the file still holds exactly the rows handed over, as they were.
  int16_t checkHanded() {
    sqlite3_stmt* st = nullptr;
    bool own = false;
    if (int16_t status = statement(handedSql_, st, own)) return status;
    const Reset reset{st, own};
    bindPosition(st);
    Handed now;
    const int rc = stepChosen(st, chooser_, SIZE_MAX, [&](std::string_view key, std::string_view blob, bool) {
      const uint64_t keyDigest = digestBytes<false>(nullptr, key.data(), key.size());
      now.add(rowDigest(keyDigest, digestBytes<false>(nullptr, blob.data(), blob.size())));
      return true;
    });
    if (rc != SQLITE_DONE) return statusFromSqlite(r_.f->db, rc);
    return now == handed_ ? int16_t(Ok) : int16_t(Busy);
  }

  const RangeRead& r_;
  RowChooser chooser_;
  const std::string firstSql_, nextSql_, handedSql_;
  BatchLease lease_;
  Batch& batch_ = *lease_.batch;
  Handed handed_;
  int64_t version_ = 0;
};

// Reads the range and hands its records over: in batches on the handle's own connection outside
// any transaction, else stepping one statement under the transaction the handle reads in.
int16_t readRange(const RangeRead& r, const ScanVisitor& visit, bool& stopped) {
  stopped = false;
  if (r.f->ownConnection && sqlite3_get_autocommit(r.f->db)) return BatchedScan(r).run(visit, stopped);
  sqlite3_stmt* st = nullptr;
  bool own = false;
  if (int16_t status = statementFor(r.handle, *r.f, r.sql(), st, own)) return status;
  const Reset reset{st, own};
  r.bind(st);
  return stepRecords(
      r.f->db, st, *r.f->tmpl,
      [&](const std::string& key, const Record& record) {
        stopped = !visit(key, record);
        return !stopped;
      },
      {}, r.stored, r.range->wantedKeys);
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

// How a plain scan of the range reads it: ?1 its first value, ?2 its last.
RangeRead plainRead(int32_t handle, const HandleParts& f, const ScanRange& range, int length) {
  RangeRead r;
  r.handle = handle;
  r.f = &f;
  r.range = &range;
  r.length = length;
  const std::string c = rangeColumn(range.index);
  r.source = "SELECT k, d FROM " + f.schema + ".records";
  if (range.from) r.from = c + " >= ?1";
  if (range.to) r.to = c + " <= ?2";
  r.orderColumns = range.index == 0 ? std::vector<std::string>{"k"} : std::vector<std::string>{c, "k"};
  r.positionColumns = r.orderColumns;
  r.positionValues = range.index == 0 ? std::vector<std::string>{":k"} : std::vector<std::string>{":v", ":k"};
  r.slots = slotTypes(*f.tmpl);
  return r;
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
  std::vector<std::string> rangeOnly;
  if (seekOne) {
    r.fixed.push_back(c + " = ?1");
    r.from.clear();
    r.to.clear();
    rangeOnly = r.fixed;
  } else {
    for (const std::string* bound : {&r.from, &r.to})
      if (!bound->empty()) rangeOnly.push_back(*bound);
  }
  r.source += " INDEXED BY " + own.name;
  for (size_t i = 0; i < own.values.size(); ++i) r.fixed.push_back(own.values[i] + " = ?" + std::to_string(i + 3));
  r.matchValues = stored.values;
  // The index orders the rows by its column, the matched values (one value each) and the key.
  // Over a range of values the statement is ordered and resumed on all of them, so that it needs
  // no sorting and a batch seeks where the last one stopped; with the index value sought, or on
  // the primary key, the matched values are fixed and the key orders what is left.
  if (!seekOne && range.index != 0) {
    r.orderColumns = {c};
    r.orderColumns.insert(r.orderColumns.end(), own.values.begin(), own.values.end());
    r.orderColumns.push_back("k");
    r.positionColumns = r.orderColumns;
    r.positionValues = {":v"};
    for (size_t i = 0; i < own.values.size(); ++i) r.positionValues.push_back("?" + std::to_string(i + 3));
    r.positionValues.push_back(":k");
  } else {
    r.positionColumns = {"k"};
    r.positionValues = {":k"};
  }
  const int16_t status = readRange(r, visit, stopped);
  if (status != Ok || stopped) return status;
  // A record whose bytes do not read holds no values in the index, so no match finds it: the
  // range is asked for such records apart, and a scan that met one ends with Corrupt as always.
  std::vector<std::string> unreadable = rangeOnly;
  unreadable.push_back(own.values.front() + " IS NULL");
  sqlite3_stmt* st = nullptr;
  bool separate = false;
  if (int16_t failed = statementFor(handle, f, "SELECT k, d FROM " + f.schema + ".records INDEXED BY " + own.name +
                                                   whereSql(unreadable) + " LIMIT 1",
                                    st, separate))
    return failed;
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
  const std::vector<FieldType> slots = slotTypes(tmpl);
  RowChooser chooser{slots, match, wanted, {}};
  std::string key;
  Record record;
  bool damaged = false, stopped = false;
  const int rc = stepChosen(st, chooser, SIZE_MAX, [&](std::string_view stepKey, std::string_view blob, bool bad) {
    key.assign(stepKey);
    if (bad || !decodeSlots(slots, blob.data(), blob.size(), record)) {
      damaged = true;
      if (unreadable) unreadable(key);
      return true;
    }
    stopped = !visit(key, record);
    return !stopped;
  });
  const int16_t result =
      rc == SQLITE_DONE || stopped ? (damaged ? int16_t(Corrupt) : int16_t(Ok)) : statusFromSqlite(db, rc);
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
