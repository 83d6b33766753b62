// A typed view of one open data file: finds, walks, puts, deletes and locks that speak in the
// file's record type instead of value lists, index numbers and scratch key strings.
//
//   const Table<AccountRecord> accounts = workingContext().table<AccountRecord>();
//   const Read<AccountRecord> found = accounts.findBy<&AccountRecord::AccountName>(name);
//   if (found) use(found.key, found.record());
//
// A table is two words (the handle and the file's description), cheap to build wherever a
// handle is at hand. A table over a file whose open failed carries that open's status: every
// call on it ends with it, so what reads it says why the file could not be read rather than
// that its handle is no file's. Every call returns the engine's status; a read returns the record by
// value, so a failed read never touches what the caller holds. A record whose values do not
// fit the record type reads as status 20 (isam::Corrupt), the status of an unreadable record.
// No read's status can be dropped (the reads and Read<R> are [[nodiscard]]): a caller that goes
// on after a read that did not finish works from records it never had.
//
// Indexes are named by the member they index: the index number is the member's position in
// the template, worked out from the record's field description at compile time, and a member
// that is not indexed does not compile. A table over a file whose template is not its record's
// stops the program at once, naming both.
//
// An engine unit over several files takes the tables' handle().
#pragma once

#include "common/records/file_table.h"
#include "common/records/key_range.h"
#include "common/records/record_fields.h"
#include "isam/isam.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace zenfo {

// The outcome of one read: its status and, when it is 0, the record, its primary key and the
// value it was found under on the index read. A record that does not decode (status 20) keeps
// its key and index value.
//
// The record is reached only through a read kept under a name, whose status the caller then
// looks at: a read's record taken straight off the call does not compile, and a record reached
// past a read that did not succeed stops the program. Handing on an empty record as if it had
// been read is how a damaged customer once printed as a blank name; whoever wants a blank for a
// missing record says so, apart from a read that failed. The status is the table's to set, and
// a read moved from has handed its record on: it is a failed read (status 3), never a blank
// record that reads as read.
template <typename R>
class [[nodiscard]] Read {
 public:
  QString key;
  QString indexValue;

  Read() = default;
  Read(const Read&) = default;
  Read& operator=(const Read&) = default;
  Read(Read&& other) noexcept
      : key(std::move(other.key)),
        indexValue(std::move(other.indexValue)),
        status_(std::exchange(other.status_, MovedFrom)),
        record_(std::move(other.record_)) {}
  Read& operator=(Read&& other) noexcept {
    if (this != &other) {
      key = std::move(other.key);
      indexValue = std::move(other.indexValue);
      status_ = std::exchange(other.status_, MovedFrom);
      record_ = std::move(other.record_);
    }
    return *this;
  }

  // The engine's status of the read: 0 when it read the record.
  [[nodiscard]] isam::Status status() const { return status_; }
  [[nodiscard]] bool ok() const { return status_ == isam::Ok; }
  explicit operator bool() const { return ok(); }

  // The record of a read that succeeded.
  const R& record() const& {
    if (!ok()) qFatal("Read: a record reached past a read that ended with status %d", int(status_.code()));
    return record_;
  }
  const R& record() const&& = delete;

  // Copies the record into `target` only when the read succeeded; the status either way.
  [[nodiscard]] isam::Status into(R& target) const {
    if (ok()) target = record_;
    return status_;
  }

 private:
  static constexpr isam::StatusCode MovedFrom = isam::BadArgument;

  template <typename>
  friend class Table;
  isam::Status status_ = isam::NotFound;
  R record_{};
};

enum class Direction { Forward, Backward };

namespace records {

// A test's fault on every read of a range through a table (a scan or a walk): it hands over
// `after` records at most and then ends with `status`, as a scan ends that another workstation
// kept busy (7) or that met a damaged page (20); a range of fewer records ends so at its end.
// With `finds` set the fault is on the single finds instead, of the file of prefix `file` (of
// every file when empty): each ends with `status`, as the find of a record on a damaged page
// does, and the ranges read as they are. With `opens` set it is on the opens of the company and
// year in use's file of prefix `file` (of every file when empty), which end with `status`, as
// the open of a damaged file or of one another workstation keeps busy does; the reads of files
// that opened go on as they are. Status 0 is no fault.
struct ReadFault {
  isam::Status status = isam::Ok;
  int after = 0;
  bool finds = false;
  std::string_view file{};
  bool opens = false;
};
ReadFault readFault();
// Installs `fault` and hands back the one it replaces.
ReadFault setReadFault(ReadFault fault);
// The status a find on the file of `prefix` ends with under the fault set; 0 for none.
isam::Status findFault(std::string_view prefix);
// The status an open of the file named `fileName` ends with under the fault set; 0 for none.
isam::Status openFault(const QString& fileName);

// The records one range read has handed over while a fault is set.
class FaultCount {
 public:
  FaultCount() : fault_(readFault()) {
    if (fault_.finds || fault_.opens) fault_ = ReadFault{};
  }
  // Whether the read may hand over one more record.
  bool admits() { return fault_.status == 0 || handed_++ < fault_.after; }
  // The status the read ends with: the fault's, unless the read failed of itself.
  isam::Status ended(isam::Status status) const {
    return fault_.status != 0 && (status == isam::Ok || status == isam::NotFound) ? isam::Status(fault_.status) : status;
  }

 private:
  ReadFault fault_;
  int handed_ = 0;
};

// The primary key named where an index is expected.
struct PrimaryKeyTag {};
inline constexpr PrimaryKeyTag PrimaryKey{};

// The 1-based template position of `Member` in R's description, or 0 when not listed; and
// whether that field is indexed.
template <typename R, auto Member>
constexpr std::pair<int, bool> positionOf() {
  int position = 0;
  int found = 0;
  bool indexed = false;
  std::apply(
      [&](const auto&... def) {
        auto visit = [&](const auto& d) {
          ++position;
          if constexpr (std::is_same_v<decltype(d.member), decltype(Member)>) {
            if (found == 0 && d.member == Member) {
              found = position;
              indexed = d.indexLength > 0;
            }
          }
          position += int(d.templateFields()) - 1;
        };
        (visit(def), ...);
      },
      R::fields());
  return {found, indexed};
}

template <typename R, auto Member>
inline constexpr bool isIndexedField = std::is_same_v<std::remove_cvref_t<decltype(Member)>, PrimaryKeyTag> || positionOf<R, Member>().second;

// Checks once per record type and file that the file table's template is the record's.
// A mismatch is a fault of the program's own tables: it stops the program, naming the file.
void checkTableLayout(const DataFileInfo& file, const void* recordTag,
                      std::string (*recordTemplate)(const DataFileInfo&));

// Sets `target` to the UTF-8 text `bytes`. Plain ASCII, as keys nearly always are, is written
// into the string's own buffer when no copy shares it (a shared one detaches, leaving the copy
// as it was), so a scan that rewrites one key per record allocates nothing for it; any other
// text is decoded afresh.
inline void assignUtf8(QString& target, std::string_view bytes) {
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      target = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
      return;
    }
  }
  target = QLatin1StringView(bytes.data(), qsizetype(bytes.size()));
}

} // namespace records

// How a table converts its records. Records built on RecordType convert the same way whatever
// file holds them; a record that differs between its files specialises this.
template <typename R>
struct TableCodec {
  static isam::Record toRecord(const R& record, const DataFileInfo&) { return record.toRecord(); }
  [[nodiscard]] static bool fromRecord(const isam::Record& values, R& out, const DataFileInfo&) {
    return R::fromRecord(values, out);
  }
  // The same written straight into `out`, field by field, which a failed decode leaves partly
  // written: for a scan that decodes every record into one record of its own.
  [[nodiscard]] static bool fromRecordInto(const isam::Record& values, R& out, const DataFileInfo&) {
    return records::fromRecordTakenOf(values, out, R::fields(), records::everyFieldOf<decltype(R::fields())>());
  }
  static std::string templateText(const DataFileInfo&) { return R::templateText(); }
};

template <typename R>
class Table {
  using Codec = TableCodec<R>;

 public:
  // One index of the file: the primary key (0) or an indexed field, by its template position.
  class Index {
   public:
    constexpr int number() const { return number_; }
    constexpr bool operator==(const Index&) const = default;

   private:
    friend class Table;
    constexpr explicit Index(int number) : number_(number) {}
    int number_;
  };

  static constexpr Index primary{0};

  // A member that is not an indexed field of R fails the constraint isIndexedField.
  template <auto Member>
    requires records::isIndexedField<R, Member>
  static constexpr Index indexOn() {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(Member)>, records::PrimaryKeyTag>)
      return primary;
    else
      return Index(records::positionOf<R, Member>().first);
  }
  template <auto Member>
  static constexpr Index on = indexOn<Member>();

  // The file of `prefix` in the file table, open as `handle`.
  Table(std::string_view prefix, int32_t handle) : Table(fileFor(prefix), handle) {}
  Table(std::string_view prefix, int32_t handle, isam::Status failedOpen) : Table(fileFor(prefix), handle, failedOpen) {}
  Table(const DataFileInfo& file, int32_t handle) : file_(&file), handle_(handle) {
    static constexpr char tag = 0;
    records::checkTableLayout(file, &tag, &Codec::templateText);
  }
  // Over no file, its open having ended with `failedOpen` (not 0).
  Table(const DataFileInfo& file, int32_t handle, isam::Status failedOpen) : Table(file, handle) {
    if (handle == 0) failedOpen_ = failedOpen;
  }

  int32_t handle() const { return handle_; }
  const DataFileInfo& file() const { return *file_; }
  [[nodiscard]] int16_t archive() const { return int16_t(file_->archiveCode); }

  // Exact find on the primary key.
  Read<R> find(const KeyText& key) const { return get(primary, isam::Find, key); }
  // Exact find on an index: the first record with that value, in primary-key order. A failed
  // find leaves the index positioned where the value would stand.
  Read<R> find(Index index, const KeyText& value) const { return get(index, isam::Find, value); }
  template <auto Member>
  Read<R> findBy(const KeyText& value) const {
    return find(on<Member>, value);
  }

  // One step along an index from its position.
  Read<R> next(Index index = primary) const { return get(index, isam::Next, std::string()); }
  Read<R> previous(Index index = primary) const { return get(index, isam::Previous, std::string()); }
  // Back before the first entry of the index.
  [[nodiscard]] isam::Status rewind(Index index = primary) const {
    return failedOpen_ != isam::Ok ? failedOpen_ : VmxBOF(handle_, index.number());
  }

  // Hands each record of the index, in its order or backwards, to `visit` (called with a
  // Read<R>, returning false to stop). The status that ended the walk: 1 at the end of the
  // index, 0 when `visit` stopped it, any other when a read failed.
  template <typename Visit>
  [[nodiscard]] isam::Status walk(Index index, Direction direction, Visit&& visit) const {
    // Backwards starts past every value: no stored text, UTF-8 as they all are, sorts after a
    // 0xFF byte.
    if (direction == Direction::Backward) return walkFrom(index, std::string(1, '\xff'), direction, visit);
    if (const isam::Status status = rewind(index)) return status;
    records::FaultCount fault;
    return fault.ended(steps(index, direction, visit, fault));
  }
  // Places the index for a walk forward from `from`: at its first entry when the value is there,
  // which is returned, otherwise where the value would stand (status 1). An empty `from` is the
  // beginning, a rewind: the empty text stands after every all-digit value (key_range.h).
  Read<R> startAt(Index index, const KeyText& from) const {
    if (!from.text().empty()) return get(index, isam::Find, from);
    Read<R> out;
    if (const isam::Status rewound = rewind(index)) out.status_ = rewound;
    return out;
  }

  // The same from `from`: its first entry when the value is there, otherwise the first entry
  // after it (forward) or before it (backward). Forward from an empty `from` is from the
  // beginning.
  template <typename Visit>
  [[nodiscard]] isam::Status walkFrom(Index index, const KeyText& from, Direction direction, Visit&& visit) const {
    records::FaultCount fault;
    const Read<R> first = direction == Direction::Forward ? startAt(index, from) : get(index, isam::Find, from);
    if (first.ok()) {
      if (!fault.admits() || !visit(first)) return fault.ended(isam::Ok);
    } else if (first.status() != isam::NotFound) {
      return first.status();
    }
    return fault.ended(steps(index, direction, visit, fault));
  }

  // The records whose value on `index` lies between `from` and `to` (both included, in the
  // engine's order of keys), in the index's order or backwards, read by the engine's scan: one
  // state of the file however long `visit` takes, and no save elsewhere kept waiting meanwhile.
  // Either end may be left open (std::nullopt). 0 when the range is done or `visit` stopped it;
  // 20 after the others when a record does not decode; 7 when another process changed records
  // already visited; else the failure.
  template <typename Visit>
  [[nodiscard]] isam::Status scan(Index index, const std::optional<KeyText>& from, const std::optional<KeyText>& to,
                             Direction direction, Visit&& visit) const {
    return scan(index, from, to, direction, {}, std::forward<Visit>(visit));
  }

  // A text field a scan's records must hold exactly.
  class Match {
   public:
    const isam::FieldMatch& field() const { return field_; }

   private:
    friend class Table;
    Match(int position, const QString& value) : field_{position, value.toStdString()} {}
    isam::FieldMatch field_;
  };
  template <auto Member>
    requires std::is_same_v<std::remove_cvref_t<decltype(std::declval<R>().*Member)>, QString>
  static Match matching(const QString& value) {
    return Match(records::positionOf<R, Member>().first, value);
  }

  // The same, visiting only the records that hold the matched values: among many records of one
  // index value, the few of them that match cost what finding them costs (see isam::scan).
  template <typename Visit>
  [[nodiscard]] isam::Status scan(Index index, const std::optional<KeyText>& from, const std::optional<KeyText>& to,
                             Direction direction, std::initializer_list<Match> matches, Visit&& visit) const {
    return scan(index, KeyRange::between(from, to), direction, matches, visit);
  }

  // The records of `range` on `index` (key_range.h: a whole index, a stretch between two values,
  // every value of one prefix), read as the scans above read, stretch after stretch in the
  // index's order (backwards from the last), each one state of the file.
  template <typename Visit>
  [[nodiscard]] isam::Status scan(Index index, const KeyRange& range, Direction direction, Visit&& visit) const {
    return scan(index, range, direction, {}, std::forward<Visit>(visit));
  }
  template <typename Visit>
  [[nodiscard]] isam::Status scan(Index index, const KeyRange& range, Direction direction,
                             std::initializer_list<Match> matches, Visit&& visit) const {
    const std::vector<KeyRange::Span>& spans = range.spans();
    bool stopped = false;
    auto inRange = [&](const Read<R>& read) {
      if (!range.holds(read.indexValue)) return true;
      stopped = !visit(read);
      return !stopped;
    };
    isam::Status status = isam::Ok;
    for (std::size_t i = 0; i < spans.size() && status == isam::Ok && !stopped; ++i) {
      const KeyRange::Span& span = spans[direction == Direction::Forward ? i : spans.size() - 1 - i];
      status = scanRange(rangeOf(index, span, direction), matches, inRange);
    }
    return status;
  }

  // The same, visiting only the records whose primary key `wanted` accepts (called with the
  // key's stored bytes, UTF-8, as a std::string_view): the others are passed over undecoded, so
  // a scan that wants a few records among many costs little more than stepping over the rest.
  // A damaged record among those passed over goes unnoticed.
  template <typename Wanted, typename Visit>
  [[nodiscard]] isam::Status scanWanted(Index index, const std::optional<KeyText>& from, const std::optional<KeyText>& to,
                                   Direction direction, Wanted&& wanted, Visit&& visit) const {
    isam::ScanRange range = rangeOf(index, KeyRange::between(from, to).spans().front(), direction);
    range.wantedKeys = std::forward<Wanted>(wanted);
    return scanRange(range, {}, visit);
  }

  // The same over a range, filling only `Members` of each record read; the others keep their
  // defaults. A scan that totals a few fields of many records then makes no text of the fields it
  // never reads. A record that does not decode as a whole is still reported as a full scan would.
  // Only for records that convert the same way in every file that holds them.
  template <auto... Members, typename Visit>
  [[nodiscard]] isam::Status scanOnly(Index index, const std::optional<KeyText>& from, const std::optional<KeyText>& to,
                                 Direction direction, Visit&& visit) const {
    static constexpr auto taken = records::takenFieldsOf<R, Members...>();
    static_assert(((records::positionOf<R, Members>().first > 0) && ...), "a member the record does not list");
    return scanRange(rangeOf(index, KeyRange::between(from, to).spans().front(), direction), {}, visit,
                     [](const isam::Record& values, R& out) {
      return records::fromRecordTakenOf(values, out, R::fields(), taken);
    });
  }

 private:
  static isam::ScanRange rangeOf(Index index, const KeyRange::Span& span, Direction direction) {
    isam::ScanRange range;
    range.index = index.number();
    range.from = span.from;
    range.to = span.to;
    range.backward = direction == Direction::Backward;
    return range;
  }

  template <typename Visit>
  [[nodiscard]] isam::Status scanRange(const isam::ScanRange& range, std::initializer_list<Match> matches, Visit& visit) const {
    return scanRange(range, matches, visit, [this](const isam::Record& values, R& out) {
      if constexpr (requires { Codec::fromRecordInto(values, out, *file_); })
        return Codec::fromRecordInto(values, out, *file_);
      else
        return Codec::fromRecord(values, out, *file_);
    });
  }

  template <typename Visit, typename Decode>
  [[nodiscard]] isam::Status scanRange(const isam::ScanRange& range, std::initializer_list<Match> matches, Visit& visit,
                    const Decode& decode) const {
    if (failedOpen_ != isam::Ok) return failedOpen_;
    const Index index(range.index);
    std::vector<isam::FieldMatch> fields;
    for (const Match& m : matches) fields.push_back(m.field());
    bool undecoded = false;
    // One Read serves the whole scan, each record written over the last: a visitor that kept a
    // copy of any of its texts keeps what it had, as the write detaches the shared string. A
    // record that fails to decode is left half written, but no visitor sees it.
    Read<R> read;
    read.status_ = isam::Ok;
    records::FaultCount fault;
    const isam::Status status = isam::scan(handle_, range, fields, [&](const std::string& key, const isam::Record& values) {
      if (!fault.admits()) return false;
      if (index == primary) {
        // The index value shares the key's string: let go of it first, or the key's rewrite
        // would detach into a fresh one every record.
        read.indexValue = QString();
        records::assignUtf8(read.key, key);
        read.indexValue = read.key;
      } else {
        records::assignUtf8(read.key, key);
        records::assignUtf8(read.indexValue, isam::indexValueOf(handle_, index.number(), values));
      }
      if (!decode(values, read.record_)) {
        undecoded = true;
        return true;
      }
      return bool(visit(std::as_const(read)));
    });
    return fault.ended(status == isam::Ok && undecoded ? isam::Status(isam::Corrupt) : status);
  }

 public:
  [[nodiscard]] isam::Status put(const KeyText& key, const R& record, isam::PutMode mode) const {
    if (failedOpen_ != isam::Ok) return failedOpen_;
    return VmxPut(handle_, key.text(), Codec::toRecord(record, *file_), mode);
  }
  // The bytes the record takes as stored, which isam::kLongestRecord bounds.
  std::size_t storedLength(const R& record) const { return isam::storedLength(Codec::toRecord(record, *file_)); }
  [[nodiscard]] isam::Status remove(const KeyText& key) const {
    return failedOpen_ != isam::Ok ? failedOpen_ : VmxDelete(handle_, key.text());
  }
  [[nodiscard]] isam::Status lock(const KeyText& key) const {
    return failedOpen_ != isam::Ok ? failedOpen_ : VmxLock(handle_, key.text());
  }
  [[nodiscard]] isam::Status unlock(const KeyText& key) const { return VmxUnlock(handle_, key.text()); }
  // unlock for a lock's owner going out of scope (isam::releaseLock).
  void release(const KeyText& key) const { isam::releaseLock(handle_, key.text()); }
  [[nodiscard]] isam::Status flush() const { return failedOpen_ != isam::Ok ? failedOpen_ : VmxFlush(handle_); }

 private:
  static const DataFileInfo& fileFor(std::string_view prefix) {
    const DataFileInfo* info = findDataFile(prefix);
    if (!info) qFatal("Table: no data file \"%.*s\" in the file table", int(prefix.size()), prefix.data());
    return *info;
  }

  Read<R> get(Index index, int mode, const KeyText& key1) const {
    Read<R> out;
    if (failedOpen_ != isam::Ok) {
      out.status_ = failedOpen_;
      return out;
    }
    if (mode == isam::Find) {
      out.status_ = records::findFault(file_->prefix);
      if (out.status_) return out;
    }
    std::string indexValue, primaryKey;
    isam::Record values;
    out.status_ = VmxGet(handle_, index.number(), mode, key1.text(), indexValue, primaryKey, values);
    if (out.status_) return out;
    out.key = QString::fromStdString(primaryKey);
    // On the primary key the index value is the key: one shared string serves both.
    out.indexValue = index == primary ? out.key : QString::fromStdString(indexValue);
    if (!Codec::fromRecord(values, out.record_, *file_)) {
      out.status_ = isam::Corrupt;
      out.record_ = R{};
    }
    return out;
  }

  template <typename Visit>
  [[nodiscard]] isam::Status steps(Index index, Direction direction, Visit& visit, records::FaultCount& fault) const {
    const int mode = direction == Direction::Forward ? isam::Next : isam::Previous;
    for (;;) {
      const Read<R> read = get(index, mode, std::string());
      if (!read.ok()) return read.status();
      if (!fault.admits() || !visit(read)) return isam::Ok;
    }
  }

  const DataFileInfo* file_;
  int32_t handle_;
  isam::Status failedOpen_ = isam::Ok;
};

// The reads through a table under one read lock while this lives (isam::holdReads): for the run
// of finds of one operation, such as one find for each customer of a journal being scanned, each
// of which would otherwise take and drop the lock on its own. Writers elsewhere wait meanwhile, so
// it lasts one operation and no longer. A hold that cannot be taken leaves the reads as they are.
class HeldReads {
 public:
  template <typename R>
  explicit HeldReads(const Table<R>& table) : handle_(table.handle()), held_(isam::holdReads(handle_) == isam::Ok) {}
  HeldReads(const HeldReads&) = delete;
  HeldReads& operator=(const HeldReads&) = delete;
  ~HeldReads() {
    if (held_) isam::dropReadHold(handle_);
  }

 private:
  int32_t handle_;
  bool held_;
};

// One engine unit over the files a rule writes: every put and delete through their handles until
// commit() is durable and visible at once, or none of it is. Begun on construction (status()
// tells whether it was: 7 when another process kept a file busy); rolled back when it goes out
// of scope uncommitted, so an early return or an exception leaves the files as they were.
class TableUnit {
 public:
  template <typename... Tables>
  explicit TableUnit(const Tables&... tables) : status_(isam::beginUnit({tables.handle()...})) {}
  TableUnit(const TableUnit&) = delete;
  TableUnit& operator=(const TableUnit&) = delete;
  ~TableUnit() {
    if (status_ == isam::Ok && !ended_) isam::abandonUnit();
  }

  [[nodiscard]] isam::Status status() const { return status_; }
  bool ok() const { return status_ == isam::Ok; }
  // Ends the unit: 0 when all of it is written, otherwise nothing of it is.
  // A call from the visitor of a scan that reads in the unit is refused (3) and the unit goes on,
  // to be ended later or rolled back when it goes out of scope.
  [[nodiscard]] isam::Status commit() {
    if (status_ != isam::Ok || ended_) return status_ != isam::Ok ? status_ : isam::BadArgument;
    const isam::Status status = isam::commitUnit();
    ended_ = !isam::inUnit();
    return status;
  }
  [[nodiscard]] isam::Status rollback() {
    if (status_ != isam::Ok || ended_) return status_ != isam::Ok ? status_ : isam::BadArgument;
    const isam::Status status = isam::rollbackUnit();
    ended_ = !isam::inUnit();
    return status;
  }

 private:
  isam::Status status_;
  bool ended_ = false;
};

} // namespace zenfo
