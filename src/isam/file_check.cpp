// The whole check of a data file from outside: every page read and its checksum, the schema, each
// tree walked once in its order, the records, each index against them. Its pages judged as they
// arrive, before it is written, are arriving_data_file.cpp's.
#include "isam/file_check.h"

#include "isam/internal.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <sodium.h>
#include <sys/stat.h>

namespace isam {

namespace {

// Whether one of SQLite's checks (a pragma) answers "ok".
bool checkSaysOk(sqlite3* db, const char* pragma) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, pragma, -1, &st, nullptr) != SQLITE_OK) return false;
  const auto* answer = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : nullptr;
  const bool ok = answer && std::string_view(answer) == "ok";
  sqlite3_finalize(st);
  return ok;
}

} // namespace

namespace detail {

bool integrityOk(sqlite3* db) { return checkSaysOk(db, "PRAGMA integrity_check(1)"); }

static_assert(crypto_shorthash_KEYBYTES == 16 && crypto_shorthash_BYTES == sizeof(uint64_t));

KeyedHash::KeyedHash(const unsigned char (&key)[16]) : keyed_(true) {
  for (int i = 7; i >= 0; --i) {
    k0_ = k0_ << 8 | key[i];
    k1_ = k1_ << 8 | key[8 + i];
  }
}

KeyedHash::KeyedHash() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) return;
  unsigned char key[crypto_shorthash_KEYBYTES];
  randombytes_buf(key, sizeof key);
  *this = KeyedHash(key);
  sodium_memzero(key, sizeof key);
}

uint64_t KeyedHash::operator()(std::string_view bytes) const { return Stream(*this).add(bytes).value(); }

} // namespace detail

ArrivalKey::ArrivalKey() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) return;
  randombytes_buf(key_, sizeof key_);
  keyed_ = true;
}

ArrivalKey::~ArrivalKey() { sodium_memzero(key_, sizeof key_); }

namespace {

using namespace detail;

int64_t number(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  int64_t value = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    value = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return value;
}

// At rest (no write-ahead log, no journal to play back) the database is exactly its pages: a
// file cut short or with bytes after its last page does not hold what its header says.
bool pagesMatchSize(sqlite3* db, const std::string& isd) {
  const int64_t pageSize = number(db, "PRAGMA page_size");
  const int64_t pages = number(db, "PRAGMA page_count");
  const int64_t freePages = number(db, "PRAGMA freelist_count");
  struct stat st;
  if (::stat(isd.c_str(), &st) != 0 || pageSize <= 0 || pages <= 0) return false;
  return freePages >= 0 && freePages < pages && pages * pageSize == int64_t(st.st_size);
}

// What the rows of an index of the records table add up to: how many, and the sum of the keyed
// hash of each one's value and key (indexRowHash).
struct IndexRows {
  uint64_t rows = 0;
  uint64_t sum = 0;
  bool operator==(const IndexRows&) const = default;
};

// The keyed hash of an index row of `value` and `key`: the value's length first, so that no two
// rows give the same bytes.
uint64_t indexRowHash(const KeyedHash& hash, std::string_view value, std::string_view key) {
  const auto length = uint32_t(value.size());
  return KeyedHash::Stream(hash).add(&length, sizeof length).add(value).add(key).value();
}

// A column's text as a statement's row holds it; nothing when it holds anything but a text.
[[nodiscard]] std::optional<std::string_view> textAt(sqlite3_stmt* st, int column) {
  if (sqlite3_column_type(st, column) != SQLITE_TEXT) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  return std::string_view(text ? text : "", size_t(sqlite3_column_bytes(st, column)));
}

} // namespace

namespace detail {

std::string recordsWalkSql(const Template& tmpl) {
  std::string sql = "SELECT k, CASE WHEN typeof(d) = 'blob' AND length(d) <= " + std::to_string(kLongestStoredRecord) + " THEN d END";
  for (const int field : indexedFields(tmpl)) sql += ", " + indexColumn(field);
  return sql + " FROM records NOT INDEXED";
}

std::string indexWalkSql(int field) {
  return "SELECT " + indexColumn(field) + ", k FROM records INDEXED BY " + sqlIndexName(field);
}

} // namespace detail

namespace {

// One walk of the records table in the order its tree stores them (recordsWalkSql): each key
// after the one before in the engine's order (compareKeys, the collation of the table's key) with
// no two equal, which SQLite's quick check does not look at; every record decodes to the
// template, every key is a text of one to `keyLength` characters, and every index column holds,
// as a text, what the engine writes there for its record's field: a column changed alone, or
// stored as a blob of the same bytes, leaves the index whole to SQLite's check, yet a find by
// that index misses the record. What each index must hold is added up on the way (`indexRows`,
// one for each indexed field). A record longer than any version stored is refused by its length
// alone, which SQLite reads without loading it: no record read here holds more memory than
// kLongestStoredRecord.
bool recordsInOrderDecodeAndIndexColumnsAgree(sqlite3* db, const Template& tmpl, int keyLength, const KeyedHash& hash,
                                              std::vector<IndexRows>& indexRows) {
  const std::vector<int> indexed = indexedFields(tmpl);
  indexRows.assign(indexed.size(), IndexRows{});
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, recordsWalkSql(tmpl).c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
  const std::vector<FieldType> slots = slotTypes(tmpl);
  Record record;
  std::string previous;
  bool agree = true;
  int rc = SQLITE_ROW;
  while (agree && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    // `previous` is empty before the first row alone: no key is empty.
    const std::optional<std::string_view> key = textAt(st, 0);
    agree = key && !key->empty() && utf8Length(*key) <= size_t(keyLength) &&
            (previous.empty() || compareKeys(previous, *key) < 0) &&
            decodeSlots(slots, sqlite3_column_blob(st, 1), size_t(sqlite3_column_bytes(st, 1)), record);
    for (size_t i = 0; agree && i < indexed.size(); ++i) {
      const std::optional<std::string_view> stored = textAt(st, int(i + 2));
      agree = stored && *stored == indexValue(tmpl, record, indexed[i]);
      if (agree) {
        ++indexRows[i].rows;
        indexRows[i].sum += indexRowHash(hash, *stored, *key);
      }
    }
    if (agree) previous.assign(*key);
  }
  sqlite3_finalize(st);
  return agree && rc == SQLITE_DONE;
}

// One walk of the named index of `field` in the order its tree stores it (indexWalkSql, a scan
// SQLite serves from the index's tree alone): each row a text value and a text key, after the
// one before in SQLite's order for the index (the value, then the key, each by the engine's
// collation) with no two equal, and its rows, as a multiset, exactly those the records table
// holds for it (`fromRecords`: as many, and the same sum of the keyed hash). With the walk of the
// records table this is what SQLite's integrity check finds of the index against its table, by
// a pass over each instead of a search of the index for each record.
bool indexInOrderAndTheRecords(sqlite3* db, int field, const KeyedHash& hash, const IndexRows& fromRecords) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, indexWalkSql(field).c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
  IndexRows held;
  std::string previousValue, previousKey;
  bool agree = true;
  int rc = SQLITE_ROW;
  while (agree && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    const std::optional<std::string_view> value = textAt(st, 0), key = textAt(st, 1);
    agree = value && key;
    if (agree && held.rows > 0) {
      // Many rows share a value, and only equal texts compare equal (compareKeys).
      const int byValue = previousValue == *value ? 0 : compareKeys(previousValue, *value);
      agree = byValue < 0 || (byValue == 0 && compareKeys(previousKey, *key) < 0);
    }
    if (!agree) break;
    ++held.rows;
    held.sum += indexRowHash(hash, *value, *key);
    previousValue.assign(*value);
    previousKey.assign(*key);
  }
  sqlite3_finalize(st);
  return agree && rc == SQLITE_DONE && held == fromRecords;
}

// One read transaction over the checks, so they see one state of the file.
struct ReadTransaction {
  sqlite3* db;
  explicit ReadTransaction(sqlite3* d) : db(d) { sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr); }
  ~ReadTransaction() { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); }
};

} // namespace

bool declaresSums(const char* header, size_t size) {
  const auto kind = declaredPages(header, size) ? kindOfReserve(uint8_t(header[DatabaseHeader::kReserveAt])) : SumKind::None;
  return kind == SumKind::Content || kind == SumKind::Place;
}

isam::Status compactFile(int32_t handle) {
  HandleParts f;
  HandleInfo info;
  if (!handleParts(handle, f) || !handleInfo(handle, info)) return BadHandle;
  if (!f.ownConnection || info.inTransaction || !sqlite3_get_autocommit(f.db)) return BadArgument;
  return statusFromSqlite(f.db, sqlite3_exec(f.db, "VACUUM", nullptr, nullptr, nullptr));
}

namespace {

// The pages of a file as a restore judged them on arrival: their tag (tagOfPages) and its key.
struct JudgedPages {
  KeyedHash key;
  uint64_t tag = 0;
};

// The checks of fileSound over the file's own connection, outside any transaction.
bool fileSoundThrough(const HandleParts& f, const std::string& isd, const std::optional<JudgedPages>& judged) {
  const ReadTransaction reading(f.db);
  if (!pagesMatchSize(f.db, isd)) return false;
  int keyLength = 0;
  std::string templateText;
  if (checkOwnSchema(f.db, keyLength, templateText) != Ok) return false;
  // Every page of every tree, each tree's structure, the free list, the values NOT NULL holds
  // (SQLite's quick check). SQLite's whole check adds the order of the keys of a table without
  // rowids and each index against its table, searching the index for each row through the
  // collation: n log n, most of a restore's time. The walks below check the same of the records
  // table and its named indexes in one pass over each tree. The meta table (two rows) keeps
  // SQLite's whole check, and so does a file that holds the engine's own indexes: their values
  // are expressions of each record, which SQLite reads from such an index only by searching the
  // table for each of its rows.
  const bool ownIndexes = number(f.db, "SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND name LIKE 'ax%'") != 0;
  if (!checkSaysOk(f.db, ownIndexes ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)") ||
      !checkSaysOk(f.db, "PRAGMA integrity_check(meta)"))
    return false;
  // A changed byte the structure does not notice (a value in a record, a free page) fails its
  // page's checksum.
  std::vector<uint32_t> failing;
  std::optional<KeyedHash::Stream> read;
  if (judged) read.emplace(judged->key);
  if (pagesFailingChecksum(f.db, f.schema.c_str(), failing, read ? &*read : nullptr) != Ok || !failing.empty())
    return false;
  // The very pages a restore judged whole as they arrived: each tree's rows in their order, every
  // record decoded to the layout its meta rows name, each index exactly its records' rows, all
  // judged of these bytes before any of them was written. The walks below would find nothing
  // more; what that judging leaves (the meta table, the engine's own indexes, the structure as
  // SQLite reads it) was checked above.
  if (read && read->value() == judged->tag) return true;
  const KeyedHash hash;
  std::vector<IndexRows> indexRows;
  if (!hash.keyed() || !recordsInOrderDecodeAndIndexColumnsAgree(f.db, *f.tmpl, keyLength, hash, indexRows)) return false;
  const std::vector<int> indexed = indexedFields(*f.tmpl);
  for (size_t i = 0; i < indexed.size(); ++i)
    if (!indexInOrderAndTheRecords(f.db, indexed[i], hash, indexRows[i])) return false;
  return true;
}

} // namespace

bool fileSound(int32_t handle) { return soundCheckOf(handle)().sound; }

namespace {

std::function<Soundness()> wholeCheckOf(int32_t handle, std::optional<JudgedPages> judged) {
  HandleParts f;
  HandleInfo info;
  if (!handleParts(handle, f) || !handleInfo(handle, info) || !f.ownConnection || info.inTransaction ||
      !sqlite3_get_autocommit(f.db))
    return [] { return Soundness{}; };
  return [f = std::move(f), isd = std::move(info.isd), judged = std::move(judged)] {
    // A check that failed while the disk refused a read of the file found nothing of the file:
    // SQLite's own checks say an unread page as a message like any damage.
    const ReadFailures before = readFailuresOf(f.db, f.schema.c_str());
    if (fileSoundThrough(f, isd, judged)) return Soundness{true, 0};
    const ReadFailures after = readFailuresOf(f.db, f.schema.c_str());
    return Soundness{false, after.count > before.count ? after.error : 0};
  };
}

} // namespace

std::function<Soundness()> soundCheckOf(int32_t handle) { return wholeCheckOf(handle, std::nullopt); }

std::function<Soundness()> soundCheckOf(int32_t handle, const ArrivalKey& key, uint64_t judgedTag) {
  if (!key.keyed()) return wholeCheckOf(handle, std::nullopt);
  return wholeCheckOf(handle, JudgedPages{KeyedHash(key.bytes()), judgedTag});
}

} // namespace isam
