// Pieces of the keyed-file engine shared between its source files; not for callers.
#pragma once

#include "isam/disk_headers.h"
#include "isam/isam.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace isam::detail {

// Three-way comparison of keys and index values (see isam.h for the order).
int compareKeys(std::string_view a, std::string_view b);
// Registers the collation "ZK" on a connection.
int registerCollation(sqlite3* db);
// Registers everything the engine's schema needs on a connection: the collation and the function
// the engine's own indexes are built on. Every connection that writes a file needs both.
int registerEngineSql(sqlite3* db);
// The SQL expression of one value of a stored record, as the engine's own indexes hold it: the
// value's text (scalarText), or NULL when the stored bytes are not a whole record of the file's
// template. `types` is slotTypeText of the template.
std::string storedValueSql(const std::string& types, size_t slot);
// One character per value of a record: "$" text, "#" double, "%" and "&" the integers.
std::string slotTypeText(const std::vector<FieldType>& slots);

// What the scan needs of an open handle: its connection and template, and statements prepared
// once on that connection and finalised when the handle closes.
struct ReaderGate;
struct HandleParts {
  sqlite3* db = nullptr;
  const Template* tmpl = nullptr;
  std::string schema = "main"; // the file's name on `db` (another inside a unit)
  bool ownConnection = true;   // false inside a unit
  ReaderGate* gate = nullptr;
  // Which opening of a file the handle is: every opening has its own number, so a handle number
  // (or a connection's address) reused by a later opening is told apart.
  uint64_t opening = 0;
};
[[nodiscard]] bool handleParts(int32_t handle, HandleParts& out);
// Whether a call of its own through `handle` (outside its bulk transaction or unit, which look at
// their files once, at their start) would meet disk files another process put in place of the
// ones it holds (replacedOnDisk): such a call answers Replaced and reads or writes nothing.
bool replacedForOwnCall(int32_t handle);
// The change counter SQLite raises at every commit, read from the header of the file `schema`
// names on `db` without taking a lock: a connection that holds a read lock reads the counter of
// the state it sees.
[[nodiscard]] bool fileChangeCounter(sqlite3* db, const char* schema, uint32_t& out);
// The file SQLite has open for `schema` on `db`, through the engine's shim; null when there is
// none.
sqlite3_file* openFileOf(sqlite3* db, const char* schema);
// Reads of the file SQLite has open for `schema` on `db` that the disk refused since the file was
// opened, and the system's error number of the last one (none for a file not the engine's).
struct ReadFailures {
  uint64_t count = 0;
  int error = 0;
};
ReadFailures readFailuresOf(sqlite3* db, const char* schema);
// Bytes [0, end) of `file`, as the read lock held on it shows them, written to `fd` from its
// start: the first `firstChunk` bytes, then `chunk` at a time, through `buffer` (at least as large
// as both). A read of one whole page is checked by the shim against the page's sum; larger ones
// are not. Ok; Corrupt for a page whose sum fails; IoError for any other failed read or write.
isam::Status copyFileBytes(sqlite3_file* file, uint64_t end, size_t firstChunk, size_t chunk, unsigned char* buffer, int fd);
// A scan stepping one statement under the transaction the handle reads in (a hold, a bulk
// transaction, a unit) marks the handle while it runs, its visitor's calls included: while it is
// marked, a call that would finalize that statement or end that transaction under it (closing
// the handle, ending the bulk transaction the scan began in or the unit, a unit taking the
// handle) is refused (3) and changes nothing. Marks nest, one per scan.
class StreamedScan {
 public:
  explicit StreamedScan(int32_t handle);
  ~StreamedScan();
  StreamedScan(const StreamedScan&) = delete;
  StreamedScan& operator=(const StreamedScan&) = delete;

 private:
  int32_t handle_;
  bool inTransaction_ = false; // begun inside the handle's bulk transaction
};
bool scanStreamsThrough(int32_t handle);
isam::Status cachedStatement(int32_t handle, const std::string& sql, sqlite3_stmt*& out);
// True the first time a handle asks about `name`: an index of the engine's own is tried once per
// handle, so a file that cannot take it (a full disk) costs one attempt, not one per scan.
bool firstAttemptAt(int32_t handle, const std::string& name);

// Values a record must hold, tested on its stored bytes: slot numbers (ascending) and texts.
struct StoredMatch {
  std::vector<size_t> positions;
  std::vector<std::string> values;
};
// The texts of the wanted slots (ascending) of a stored record, without decoding the rest;
// false when the bytes are not a whole record of these slot types.
[[nodiscard]] bool storedTexts(const FieldType* slots, size_t slotCount, const void* data, size_t size,
                 const std::vector<size_t>& wanted, std::vector<std::string>& out);

// Steps a statement whose first two columns are a primary key and a record blob to its end or
// until `visit` returns false. Records that do not decode go to `unreadable` (with their key)
// and make the result Corrupt once the rest have been visited; a failed step ends it with that
// failure. With `match`, a record whose stored values differ is passed over undecoded, and so is
// one whose key `wanted` refuses. The statement is reset afterwards.
isam::Status stepRecords(sqlite3* db, sqlite3_stmt* st, const Template& tmpl, const ScanVisitor& visit,
                    const std::function<void(const std::string& key)>& unreadable = {},
                    const StoredMatch* match = nullptr,
                    const std::function<bool(std::string_view key)>& wanted = {});

// How far a scan standing at order value `at` has gone from `first` towards `last`, from 0 to 1:
// three numbers (all digits after their blanks) by their values, as the collation orders them;
// else the characters after the prefix the two ends share read as one number, each a decimal digit
// where all three hold a digit there (numbers written to one width inside a text), else a byte,
// as many as a double holds exactly. -1 when the ends do not differ. It reads the values, not the
// rows: rows spread unevenly over the values make it wrong by as much, and texts that differ only
// past those fifteen digits' worth of characters read as one.
double progressBetween(std::string_view first, std::string_view last, std::string_view at);

// Records travel as a compact blob: a format byte, the value count, then each value.
std::string encodeRecord(const Template& tmpl, const Record& record);
// False when the blob does not decode to exactly the template's values; `out` is then untouched.
[[nodiscard]] bool decodeRecord(const Template& tmpl, const void* data, size_t size, Record& out);
// The type of each value of a record, arrays expanded; and decoding by that list into a record
// reused from row to row (its strings keep their storage), `out` holding rubbish when it
// returns false. A scan works out the list once, not once a row.
std::vector<FieldType> slotTypes(const Template& tmpl);
[[nodiscard]] bool decodeSlots(const std::vector<FieldType>& slots, const void* data, size_t size, Record& out);
// A stored record read as its bytes come, in pieces, without holding it: whether they are exactly
// a record of these slot types, and the values of the wanted slots, a text cut to its first
// `keptBytes` bytes (enough for an index value of keptBytes / 4 characters). The other slots of
// the record it gives are left empty.
class RecordStream {
 public:
  RecordStream(std::vector<FieldType> slots, std::vector<size_t> wanted, size_t keptBytes);
  void take(const unsigned char* bytes, size_t size);
  // Once every byte was taken: false unless they were a whole record, `out` its wanted slots.
  [[nodiscard]] bool finish(Record& out);

 private:
  bool step(unsigned char byte);
  std::vector<FieldType> slots_;
  std::vector<bool> wanted_;
  size_t kept_;
  Record record_;
  enum class At { Format, Count, Length, Text, Number, End } at_ = At::Format;
  bool failed_ = false;
  uint64_t varint_ = 0;
  int shift_ = 0;
  size_t slot_ = 0;
  uint64_t left_ = 0; // of the value under way
  std::string bytes_; // of the value under way, as far as kept
};
// Puts the record in the template's types (numbers between numeric types when they fit);
// false when a value cannot be one of its field's type or the count is wrong.
[[nodiscard]] bool normaliseRecord(const Template& tmpl, const Record& in, Record& out);

// The fields (1-based) that have an index, in order.
std::vector<int> indexedFields(const Template& tmpl);
// The slot of a record that field `field` (1-based) begins at, arrays before it expanded.
size_t firstSlotOf(const Template& tmpl, int field);
// Index value of field `field` (1-based) of a record: its text, or a number's text, cut to the
// index length in characters.
std::string indexValue(const Template& tmpl, const Record& record, int field);
// First n characters (UTF-8 code points) of a text, and the character count of a text.
std::string utf8Prefix(std::string_view text, int n);
size_t utf8Length(std::string_view text);

// The VFS shim that names the rollback journal ".ISF" and lets tests inject a full disk.
const char* vfsName();
// A connection to the data file `isd` through the shim, with extended result codes, the engine's
// SQL and its pragmas: Ok with `*out` set, or the status with nothing left open. With `gate`, a
// wait for another process's lock already at the opening marks that gate (installBusyHandler), so
// a writer that never pauses lets the opening in as it lets a read in.
isam::Status openDatabase(const std::string& isd, int flags, sqlite3** out, ReaderGate* gate = nullptr);
// A connection opened by `open` (a status, the connection left in `db`) on files it is to write.
// SQLite opens a file the system would not open for writing for reading alone, quietly
// (`readOnly` tells), and every save through it would fail: one refusal may be a share's passing
// error and is asked again once; one that stays closes the connection and is told as what the
// system answered (readOnlyOpeningStatus). A failed `open` is its own status, `db` as it left it.
isam::Status openForWriting(sqlite3*& db, const std::function<isam::Status()>& open,
                                     const std::function<bool()>& readOnly);

// Page checksums (page_checksums.cpp). Every page of a data file ends in bytes its header
// reserves (byte 20) for a sum of the rest of the page, in its last eight, which the VFS shim
// writes with the page and checks whenever it reads one whole: a page whose sum fails reads as
// SQLITE_IOERR_DATA (status 20). Files whose header reserves nothing are read unchecked. Two
// kinds of sums, told apart by the reserve: the first binds the page's bytes (reserve 8), the
// second its number too (reserve 12, four bytes unused), so that a page written at another's
// place fails; files are made with the second and files of the first converted once.
inline constexpr int kChecksumBytes = 8;
inline constexpr unsigned kReserveByContent = 8;
inline constexpr unsigned kReserveByPlace = 12;
// In the order of conversion; Either is a damaged reserve, checked against both kinds.
enum class SumKind : uint8_t { None, Content, Place, Either };
SumKind kindOfReserve(unsigned reserve);
int reserveOf(SumKind kind);
// A page number of 0 sums the first kind, by content alone.
void stampPageChecksum(unsigned char* page, size_t size, uint32_t pageNumber = 0);
bool pageChecksumHolds(const unsigned char* page, size_t size, uint32_t pageNumber = 0);
// Whether page `pageNumber` holds its sum of that kind (always, for None).
bool holdsAs(SumKind kind, const unsigned char* page, size_t size, uint32_t pageNumber);
// The page size a database header gives; 0 when it is not a database header.
uint32_t headerPageSize(const unsigned char* header);
// What a whole first page says of its file: whether it is damaged, and the kind of sums its
// pages carry (None: a file made before sums).
struct FirstPage {
  bool damaged = false;
  SumKind kind = SumKind::None;
};
FirstPage firstPageSays(const unsigned char* page, size_t size);
// A file control of the shim, its argument the SumKind (an int) to write: sum every page this
// connection writes to its main file that way until it writes a first page of another kind (the
// old first page a rollback puts back).
inline constexpr int kFcntlSumEveryPage = 0x5a5301;
// Reserves the sum's bytes in the pages of a database being created, before its first write.
[[nodiscard]] bool reserveChecksumBytes(sqlite3* db);
// The kind of sums the pages of the open database hold.
SumKind sumKindOf(sqlite3* db);
// Whether they are of the kind new files get (or sums are off): nothing to convert.
bool sumsOfTheNewKind(sqlite3* db);
// Gives a file without sums, or with sums of the first kind, sums of the new kind, in one
// transaction, never waiting for a busy file; false when it was left as it was (it had them, it
// is busy or read-only, a page of it is damaged, or it could not be copied). A file left so is
// read as it is and gains them at a later opening or rebuild: the answer is no failure of the
// caller's, which goes on either way.
bool addPageChecksums(const std::string& isd);
// A rollback journal a crash left, read like a damaged file may be: what it holds is found from
// its own bytes and the data file's page size, never from the numbers of its header, which are
// then held against it. Every number read is bounded by the journal's or the data file's size.
struct JournalCopy {
  uint32_t page = 0;
  int64_t at = 0; // where the page's bytes begin in the journal
};
struct HotJournal {
  bool hot = false;     // its first byte was written: SQLite reads it at the next writable opening
  // Its first header's magic or record count is not yet whole on disk, as a power loss inside
  // their write leaves it: the data file was never written under it, and SQLite passes it over.
  bool unfinished = false;
  bool checked = false; // marked by this version, or beside a file of the second kind
  // Its copy of the first page is of the state the data file was in when the transaction began
  // (the file's change counter is the copy's, or one more once the commit began): a journal of
  // an earlier transaction or of another file is never played back, nor read as the file's past.
  bool belongs = true;
  // Its header agrees with what it holds and with the data file, so that SQLite plays back every
  // copy and gives the file back its length; a journal whose header does not is damage.
  bool playable = true;
  uint32_t pageSize = 0;
  // The pages the file had when the transaction began: the header's, when it is bounded by the
  // journal and the file, or else the count of the transaction's first page; 0 when unknown.
  uint32_t pagesBefore = 0;
  std::vector<JournalCopy> copies; // every copy it holds, in order, up to a lost number
  // The copies from a section whose seal fails, or from a record whose page number was lost (0
  // where the header counts a record, or 1 on a copy without the database header), to the end,
  // in order: none tells for certain which page it is the past of, but by a sum bound to its
  // page (the second kind) or by the database header (the first page); the pages they name were
  // written by the killed transaction all the same.
  std::vector<JournalCopy> untrusted;
  std::vector<uint32_t> failing;   // the pages of the copies whose sums fail (when checked)
  SumKind kind = SumKind::None;    // the sums its copies carry
  // The super-journal its whole name record names (a unit's member), empty when none; nameCut
  // when a name record begins but does not end whole (a commit killed while writing it, or
  // damage: only a super-journal beside it listing the journal tells which).
  std::string superJournal;
  bool nameCut = false;
  // The errno of the data file's opening, when it failed for want of descriptors: then nothing
  // was judged, and the journal is neither played back nor called damaged.
  int noDescriptors = 0;
  // What a check names: the failing copies and, when the header cannot be played back, every
  // page it holds a copy of or names (the first page when it names none). Empty: the playback
  // may go.
  std::vector<uint32_t> damagedPages() const;
};
// Only journals this version wrote (marked in their first header) or that lie beside a file of
// the second kind have their copies' sums checked: copies in one an earlier version wrote may
// carry sums that were never true (its pages were journalled from a cache that kept the sums it
// had read). Whether a journal belongs to the file, and how its sections and name record are
// laid out, is checked whatever its mark says.
HotJournal readHotJournal(const JournalRead& journal, int64_t journalSize, const JournalRead& data, int64_t dataSize);
// The journal read through `journal` beside the data file `isd`.
HotJournal journalBeside(const JournalRead& journal, int64_t journalSize, const std::string& isd);
// The same for the journal beside a data file ("<x>.ISD"), read from disk; not hot when none.
HotJournal hotJournalBeside(const std::string& isd);
// The seal of the journal section whose header lies at `header` (disk_headers.h), its `records`
// read back from the journal as they lie; nothing when the header's numbers are not as SQLite
// writes them or the records are not all there.
[[nodiscard]]
std::optional<uint32_t> sealOfSection(const JournalRead& journal, int64_t journalSize, int64_t header, uint32_t records);
// The page a page's sum of the second kind binds it to, worked back from the sum it carries at
// the cost of one sum; nothing when that sum is of no page.
std::optional<uint32_t> placeOfSum(const unsigned char* page, size_t size);
// How many page sums this thread has worked out: what a check of a file or a journal cost.
uint64_t pagesSummedHere();
// Marks a journal's first header as it is written whole (bytes 28-31, which SQLite leaves zero
// and never reads): its copies carry true sums. False for a shorter write.
bool markJournalHeader(unsigned char* header, size_t size);
// Where the bytes of the file open as `fd` (`size` long) end: a tail the file system keeps as a
// hole holds zeros, no page of a file (a page of zeros never carries its sum), and is passed
// over without reading it. `size` when the file system cannot tell.
uint64_t dataEnd(int fd, uint64_t size);
// What an opening of a path that names no plain file (a folder, a FIFO, a device, a socket) fails
// with: nothing the engine reads or writes beside its files is anything else, and opening one of
// those may wait for ever or read without end.
inline constexpr int kNotAPlainFile = ENOTSUP;
// Opens `path` with `flags` (and `mode` for a file it creates) without waiting (O_NONBLOCK, no
// controlling terminal, closed on exec), only when it is a plain file: -1 otherwise, errno saying
// why (kNotAPlainFile for anything else than a plain file).
int openPlainFile(const std::string& path, int flags, mode_t mode = 0);
// A plain file (openPlainFile) opened to be read only, closed with it; `error` is the errno of an
// open that failed.
struct ReadOnlyFd {
  int fd;
  int error;
  int64_t size = 0;
  explicit ReadOnlyFd(const std::string& path);
  ~ReadOnlyFd();
  ReadOnlyFd(const ReadOnlyFd&) = delete;
  ReadOnlyFd& operator=(const ReadOnlyFd&) = delete;
  JournalRead reader() const;
};
// Cuts the pages past a summed file's header count (its first page's sum holding and its change
// counters agreeing): what a conversion or a compaction killed between its commit and cutting
// the file leaves, which nothing reads. Never waits (the caller sets no busy wait); true when it
// cut.
bool cutPagesPastCount(sqlite3* db);
// Test seam: while off, the engine acts as versions before page sums did: new files get none
// and nothing is converted (files that have them are still checked); on with the first kind, as
// versions that summed by content alone did.
void setPageChecksums(bool on, SumKind kind = SumKind::Place);

// Watches a transaction of SQLite's on a scratch file and marks and seals this process's
// journals from then on only when it writes its journal as the engine relies on
// (disk_headers.h); otherwise says so through the engine's log. Done once at the first use of
// the engine; tests run it again.
void checkJournalWriting();
// Whether this process's journals are marked and sealed.
bool journalsAreSealed();
// Test seam: where the engine writes the lines of its log (the standard error). It hands back the
// one it replaces. (What the journal check sees before it judges: journal_check.h.)
std::function<void(const std::string&)> setEngineLog(std::function<void(const std::string&)> log);

// Test seam: the disk's answer to the engine's calls on its files, as a failing disk or a share
// gives it. Asked before each call of these kinds on a file of the engine's, by its disk name: a
// system error number fails the call with it and leaves the file as it was (a failed unlock keeps
// the lock); 0 lets the call go to the system. Null, the default: the system answers every call.
enum class DiskCall { OpenToWrite, OpenToRead, Read, Sync, Unlock };
using DiskFault = std::function<int(DiskCall call, const std::string& file)>;
DiskFault setDiskFault(DiskFault fault);
// The error number the disk-fault seam fails `call` on `file` with, 0 when it lets it go.
int injectedDiskFault(DiskCall call, const std::string& file);

// How many commit points this thread's connections have passed: a single file's when its
// journal is emptied after the data file was synced under it, a unit's when its super-journal is
// removed. A write whose call fails after the count moved is in the file for good: only the
// disk's confirmation of it (a sync, a lock let go) failed.
uint64_t commitPointsPassed();
// Whether the data file of `db` still holds a lock the system refused to take off (SQLite drops the
// failure of the unlock that ends a single write): the write is made, the others are kept out
// until the file's next call takes the lock off or fails.
[[nodiscard]] bool unlockOwedBy(sqlite3* db);

// Why the system refused this thread's last opening of a file for writing since
// forgetRefusedWriteOpening (its error number; 0 for none): SQLite then opens the file for reading
// alone, quietly, and the reason is lost to the failures that follow.
[[nodiscard]] int refusedWriteOpening();
// The system's error number of this thread's first failed sync, truncation or journal opening
// since last asked (0 for none): what a status of the failure says, SQLite's own record of it
// being lost or never made.
[[nodiscard]] int takeFailedCallError();
void forgetRefusedWriteOpening();
// The status of a file that opened for reading alone where writing was asked, the system having
// refused writing with `error`: read-only for a permission, a read-only file system or no reason
// known, and otherwise what the error is (a full disk, a share's error).
isam::Status readOnlyOpeningStatus(int error);

// The page SQLite keeps at its lock byte, 1 GiB into a file, in a file of pages of `pageSize`:
// SQLite never writes it (a file that grows past it has zeros or a hole there), so it carries no
// sum and holds nothing, and no check of a file's pages asks anything of it.
uint32_t lockBytePage(uint32_t pageSize);
// Test seam: moves SQLite's lock byte, and the engine's idea of it, to `offset` (SQLite's default
// 1 GiB is 0x40000000), so that a small file grows past it; only while no connection is open.
void setLockByteOffset(uint32_t offset);

// Test seam: the page cache of each connection opened from now on, in KiB (16 MiB unless set). A
// small one makes a transaction of a few records spill its cache into its file before its
// commit, as one of many megabytes does.
void setCacheKiB(int kib);
// The statement giving the file `schema` of a connection the engine's page cache.
std::string cachePragma(const std::string& schema);

// Test seam for crash points: the next `operations` writes, truncations, syncs and deletions of
// the engine's disk files happen; at the one after, the process ends at once with
// kCrashExitCode, as if killed (run it in a child process). -1 turns it off.
void setCrashAfterDiskOperations(int operations);
inline constexpr int kCrashExitCode = 86;

// Removes the super-journals of this process's failed unit commits that no journal needs.
void settleOwnSuperJournals();
// Super-journals that units of killed processes left in the folder of `isd`: the members whose
// journals still need one are rolled back through it, then it is removed. One whose unit may
// still be committing (another process holds the write lock of its first file) is left alone.
void settleAbandonedSuperJournals(const std::string& isd);

// The syncs past a commit point (commit_syncs.cpp). The sync of a journal emptied at its commit
// point, or of the folder a unit's super-journal was made or removed in, is what makes the change
// the files' for good: refused, it is asked again this many times (a disk or share refusing one
// sync may take the next), so that "made, not confirmed" is answered only when the disk never
// confirmed it.
inline constexpr int kCommitSyncRetries = 3;
// Syncs the folder `path` lies in, asked again while refused: 0, or the system's last refusal. A
// folder that does not open is not synced, as SQLite's own folder sync has it.
[[nodiscard]] int syncFolderAskingAgain(const std::string& path);
// The folder of `path` holds a removed super-journal the disk did not confirm: no journal of it is
// emptied until a sync of the folder holds (folderSyncStillOwed).
void owesFolderSync(const std::string& path);
// Whether the journal `isf` may not be emptied yet, the folder's sync asked once more (errno set
// when so).
[[nodiscard]] bool folderSyncStillOwed(const std::string& isf);

// The names of the engine's journals on disk (journal_names.cpp).
// Whether the first `n` characters of `name` end with `suffix`.
[[nodiscard]] bool endsWith(const char* name, size_t n, const char* suffix);
// "<x>.ISD-journal" -> "<x>.ISF"; a unit's super-journal "<x>.ISD-mj<suffix>" -> "<x>.ISU-<suffix>",
// a name no copy, backup or rebuild of "*.IS?" files picks up; any other name -> empty.
[[nodiscard]] std::string mapName(const char* name);
// Whether a disk name (mapName's) is a unit's super-journal.
[[nodiscard]] bool isSuperJournal(const std::string& mapped);
// Whether an error of superJournalMembers says the file is no list SQLite writes: longer than any
// (kLongestSuperJournal), or no plain file (a FIFO, a folder, a device), which is never read.
[[nodiscard]] bool noListOfAUnit(int error);
// The journals the super-journal `super` lists, as SQLite names them, read whole; none when it
// cannot be, `error` then saying why (ENOENT: there is none; noListOfAUnit: it is no list of a
// unit's journals), 0 otherwise.
[[nodiscard]] std::vector<std::string> superJournalMembers(const std::string& super, int& error);
// Whether the super-journal `super` lists the journal `isf` (by file name); `error` as above.
[[nodiscard]] bool listsJournal(const std::string& super, const std::string& isf, int& error);
// The files of a folder (with its "/") whose names `wanted` accepts, with the folder's path;
// `error`, when given, the errno of a folder that cannot be opened.
[[nodiscard]] std::vector<std::string> filesIn(const std::string& folder, bool (*wanted)(const char* name),
                                               int* error = nullptr);
// The super-journals in a folder, by their disk names.
[[nodiscard]] std::vector<std::string> superJournalsIn(const std::string& folder, int* error = nullptr);
// Whether the journal `isf`, read as `j`, may be played back as far as its unit goes. A journal
// whose whole name record names a super-journal that lies beside it is a member of a unit killed
// in its commit: that super-journal must list it, or it is not the unit's (emptied, rewritten or
// another one), and playing the member back alone would split the unit. A name record cut short
// is what a commit killed while writing it leaves, while the unit's super-journal beside lists
// the journal; with none that does, the record was damaged after the commit. SQLITE_OK, or
// SQLITE_IOERR_DATA where it may not be played back; a super-journal (or the folder looked through
// for one) that cannot be read tells neither: SQLITE_IOERR_READ, errno saying why.
[[nodiscard]] int unitAgrees(const std::string& isf, const HotJournal& j);
// Whether the journal `isf` still holds a transaction while its end names no super-journal whole:
// a unit's member whose commit was killed while SQLite appended the name (its cache spilled, its
// file already written under the journal), which only a super-journal listing it lets play back
// (unitAgrees). One that cannot be read may be such a member.
[[nodiscard]] bool nameCutShort(const std::string& isf);
// Whether a journal the super-journal `super` lists, beside it, is a member still to be played
// back whose name was cut short (nameCutShort). SQLite, playing the other members back, removes
// the super-journal once no member names it whole: it is kept until that member is played back
// too, and goes with the settling that follows (settleSuperJournal, settleOwnSuperJournals).
[[nodiscard]] bool memberStillToPlayBack(const std::string& super);

// Whether a failed call's errno says the process or the system has no descriptor left.
inline bool outOfDescriptors(int err) { return err == EMFILE || err == ENFILE; }

// Maps an SQLite result (and the OS error behind it) to an engine status.
isam::Status statusFromSqlite(sqlite3* db, int rc);
// The status of a write that SQLite failed with `rc`, `points` being commitPointsPassed() before
// it: one failed past its commit point is made, and only the disk's confirmation of it failed.
isam::Status writeFailure(sqlite3* db, int rc, uint64_t points);
// The status of a call on a file the system failed with `error`: a full disk, no descriptor or
// memory left, a permission refused and a file system mounted read-only each as such, anything
// else an I/O error.
isam::Status statusFromErrno(int error);

// Disk names of a logical file.
struct DiskNames {
  std::string base; // canonical, without extension
  std::string isd, isf, ism;
};
DiskNames diskNames(const std::string& path);
// The logical file of an ".isd" name as the rebuild tools receive it.
DiskNames diskNamesFromIsd(const std::string& isdName);

// The map: "ZENFO-ISAM-MAP 1", key length, template, a line each (mapfile::kLongestText bounds
// it). writeMap: false with errno saying why. readMap: Ok; DamagedMap for a map missing, garbled,
// longer than any map or no plain file, refused having read at most one byte more than a map can
// hold; TooManyFiles or IoError when it cannot be read.
[[nodiscard]] bool writeMap(const std::string& ismPath, int keyLength, const std::string& templateText);
isam::Status readMap(const std::string& ismPath, int& keyLength, std::string& templateText);

// Schema helpers.
std::string indexColumn(int field);            // "i<field>"
std::string sqlIndexName(int field);           // "ix<field>"
// Journal mode, durability, zeroed free pages, and the busy wait: the engine's own, marking `gate`,
// when one is given, otherwise SQLite's for the engine's busy time-out.
[[nodiscard]] bool pragmas(sqlite3* db, ReaderGate* gate = nullptr);
[[nodiscard]] bool readMeta(sqlite3* db, int& keyLength, std::string& templateText);
std::string createSchemaSql(const Template& tmpl, int keyLength, const std::string& templateText);
// Run on a new file before its first table: whatever the SQLite build's default, a data file has
// no auto-vacuum and none of its pointer-map pages, which a file from outside may not hold
// (arriving_data_file.h).
inline constexpr std::string_view kNoAutoVacuum = "PRAGMA auto_vacuum=NONE;";
std::string createIndexesSql(const Template& tmpl);

// The engine's own index for a scan of `index` matching fields besides its range: the index's
// column, then the fields' stored values (storedValueSql), then the primary key. Named
// "ax<index>_<field>_<field>..." by the fields, ascending.
struct OwnIndex {
  std::string name;
  std::vector<std::string> values; // one expression per matched field, in field order
  std::string createSql(const std::string& schema, int index) const;
};
OwnIndex ownIndexOf(const Template& tmpl, int index, const std::vector<int>& fields);

// Whether the main database of `db` holds exactly the engine's schema (own_schema.cpp): the meta
// table, the records table and the SQL indexes of the template its meta table names, and any of
// the engine's own indexes a scan of that template makes; no trigger, view or other table. Ok
// with the key length and template of the meta table, Corrupt for any other schema, another
// status when the schema cannot be read. The layout is given whenever the meta table is the
// engine's and reads, even when the rest of the schema is not. It runs nothing but reads, so it
// comes before any statement that could fire what a foreign schema holds. With `layoutGiven`,
// the schema is judged for the layout passed in, and the meta table's rows are not read.
isam::Status checkOwnSchema(sqlite3* db, int& keyLength, std::string& templateText, bool layoutGiven = false);
// Forgets the schemas worked out so far, so that the next checks work them out again (tests: each
// round of threads then meets the caches empty, as the first restore after a start does).
void forgetWorkedOutSchemas();
// SQLite's integrity check of the main database of `db` says "ok" (file_check.cpp).
bool integrityOk(sqlite3* db);
// The walks of fileSound's check (file_check.cpp), each reading one tree in the order it stores
// its rows, with no sort: the records table (its key, its record, its index columns), and the
// named index of `field` (its value and key) from that index's tree alone.
std::string recordsWalkSql(const Template& tmpl);
std::string indexWalkSql(int field);

// A hash of bytes under a key drawn at random for each one made (SipHash-2-4, as libsodium's
// crypto_shorthash computes it): two multisets of rows whose sums of it are equal are the same,
// but for a chance of about one in 2^64 whatever the rows, for what a file holds cannot be chosen
// knowing the key. Whole checks compare an index with its table so, in one pass over each. The
// bytes of a row are handed over in pieces as they lie (`Stream`), never put together first:
// every row of a file is hashed once for each of its indexes.
class KeyedHash {
 public:
  KeyedHash();
  // Under a key of the caller's, in libsodium's order of its bytes (for tests against it).
  explicit KeyedHash(const unsigned char (&key)[16]);
  // False when no key could be drawn: nothing may then be judged by it.
  [[nodiscard]] bool keyed() const { return keyed_; }
  uint64_t operator()(std::string_view bytes) const;

  // The hash of the bytes added, in the order added, as if they were one piece.
  class Stream {
   public:
    explicit Stream(const KeyedHash& hash)
        : v0_(hash.k0_ ^ 0x736f6d6570736575ULL), v1_(hash.k1_ ^ 0x646f72616e646f6dULL),
          v2_(hash.k0_ ^ 0x6c7967656e657261ULL), v3_(hash.k1_ ^ 0x7465646279746573ULL) {}
    Stream& add(const void* data, size_t size) {
      const auto* bytes = static_cast<const unsigned char*>(data);
      const size_t begun = length_ % 8;
      length_ += size;
      // The word begun by earlier bytes first, then whole words, then what is left over.
      if (begun != 0) {
        const size_t filling = std::min(8 - begun, size);
        std::memcpy(tail_ + begun, bytes, filling);
        if (begun + filling < 8) return *this;
        compress(littleEndianWord(tail_));
        bytes += filling;
        size -= filling;
      }
      for (; size >= 8; bytes += 8, size -= 8) compress(littleEndianWord(bytes));
      std::memcpy(tail_, bytes, size);
      return *this;
    }
    Stream& add(std::string_view bytes) { return add(bytes.data(), bytes.size()); }
    [[nodiscard]] uint64_t value() const {
      Stream last = *this;
      unsigned char word[8] = {};
      std::memcpy(word, tail_, length_ % 8);
      last.compress(littleEndianWord(word) | uint64_t(length_) << 56);
      last.v2_ ^= 0xff;
      for (int i = 0; i < 4; ++i) last.round();
      return last.v0_ ^ last.v1_ ^ last.v2_ ^ last.v3_;
    }

   private:
    static uint64_t rotate(uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }
    static uint64_t littleEndianWord(const unsigned char* bytes) {
      uint64_t word = 0;
      if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, bytes, sizeof word);
      } else {
        for (int i = 7; i >= 0; --i) word = word << 8 | bytes[i];
      }
      return word;
    }
    void round() {
      v0_ += v1_; v1_ = rotate(v1_, 13); v1_ ^= v0_; v0_ = rotate(v0_, 32);
      v2_ += v3_; v3_ = rotate(v3_, 16); v3_ ^= v2_;
      v0_ += v3_; v3_ = rotate(v3_, 21); v3_ ^= v0_;
      v2_ += v1_; v1_ = rotate(v1_, 17); v1_ ^= v2_; v2_ = rotate(v2_, 32);
    }
    void compress(uint64_t word) {
      v3_ ^= word;
      round();
      round();
      v0_ ^= word;
    }
    uint64_t v0_, v1_, v2_, v3_;
    unsigned char tail_[8] = {}; // the bytes after the last whole word
    size_t length_ = 0;
  };

 private:
  uint64_t k0_ = 0, k1_ = 0; // the key, as two little-endian words
  bool keyed_ = false;
};

// Pages of `schema` on `db`, free ones included, whose sum fails or that a file cut short lacks
// (file_check.h says which); Ok, or why the file could not be read under a shared lock. Given
// `read`, every page read whole is added to it in order (SQLite's page at the lock byte is not
// read).
isam::Status pagesFailingChecksum(sqlite3* db, const char* schema, std::vector<uint32_t>& failing,
                                  KeyedHash::Stream* read = nullptr);

bool fileExists(const std::string& path);
// The folder of a path, with its "/" (empty for a bare name), and the name after it.
inline std::string folderOf(const std::string& path) { return path.substr(0, path.find_last_of('/') + 1); }
inline std::string fileNameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// All `size` bytes written or read at `offset` by `io` (pwrite or pread, or a call of theirs
// shape), through short counts and interruptions; false when one fails or reads past the end.
template <typename Io, typename Bytes>
[[nodiscard]] bool wholeAt(Io io, int fd, Bytes* bytes, size_t size, off_t offset) {
  for (size_t done = 0; done < size;) {
    const ssize_t n = io(fd, bytes + done, size - done, offset + off_t(done));
    if (n > 0) done += size_t(n);
    else if (n == 0 || errno != EINTR) return false;
  }
  return true;
}

// Binds a text by its length: keys may hold any byte, NUL included.
inline void bindText(sqlite3_stmt* st, int i, const std::string& s) {
  sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// The map file: its text (files.cpp), then its bytes as locks, the one layout isam.h describes.
namespace mapfile {
inline constexpr std::string_view kHeader = "ZENFO-ISAM-MAP 1";
// The longest map: its header, a key length of an int's digits and the longest template, each on
// a line of its own ("keylength=", "template=").
inline constexpr size_t kLongestText = kHeader.size() + 1 + 10 + 11 + 1 + 9 + kLongestTemplate + 1;
inline constexpr off_t kGuardByte = 0;    // rewriting the map (files.cpp)
inline constexpr off_t kGateByte = 1;     // the readers' gate (fairness.cpp)
inline constexpr off_t kFirstLockByte = 4096;
inline constexpr off_t kLockBytes = off_t{1} << 40;
inline constexpr off_t kFirstPlaceByte = kFirstLockByte + kLockBytes;
inline constexpr off_t kPlacesPerLock = off_t{1} << 20; // one ring per lock byte (record_locks.cpp)
static_assert(sizeof(off_t) == 8, "the map's lock bytes reach past 2^60: offsets must be 64-bit");
static_assert(kGuardByte < kFirstLockByte && kGateByte < kFirstLockByte && kGuardByte != kGateByte);
static_assert((std::numeric_limits<off_t>::max() - kFirstPlaceByte) / kPlacesPerLock >= kLockBytes,
              "every lock byte's ring of places fits below the largest offset");
} // namespace mapfile

// Readers and writers taking turns (fairness.cpp). A connection kept waiting by another
// process's lock marks the file's gate while it waits; a writer about to start a transaction
// that finds the gate marked lets the waiting ones in first. The gate is a byte of the map file,
// below the bytes record locks use.
struct ReaderGate {
  int fd = -1;          // the handle's descriptor on the map file
  bool waiting = false; // this connection has marked the gate
  int64_t busySince = 0; // when the current wait began (ms, steady clock)
};
// A busy handler with short, capped pauses that marks `gate` (when given) while it waits; it gives
// up, and the call fails with status 7, after the engine's busy time-out.
void installBusyHandler(sqlite3* db, ReaderGate* gate);
// Waits, briefly and boundedly, while other connections have marked the gate of the map file `fd`.
void yieldToWaitingReaders(int fd);
// Nobody holds back longer than this for those it lets in.
inline constexpr int64_t kMaxYieldMs = 200;
// Holds the caller back in short sleeps while `waiting` says somebody waits, for `limitMs` at most.
void holdBackWhile(const std::function<bool()>& waiting, int64_t limitMs = kMaxYieldMs);
// How many times this process has waited for another connection so far: a wait for a lock begun
// (busy handler) or a hold back begun for those waiting (holdBackWhile). Counted rather than timed,
// so that a test can tell a call held back from one slowed by a busy machine.
int64_t waitsSoFar();
// Test seam, enrolled: how long a wait for another process's lock lasts before the call gives up
// (20 s), so that a test judges taking turns by what the processes do, not by how busy the
// machine is. Returns the one it replaces.
int64_t setBusyTimeoutForTests(int64_t ms);
// A shared (F_RDLCK) or exclusive (F_WRLCK) lock, or none (F_UNLCK), on one byte of the map file
// `fd`, through its open file description and never waiting; false (errno set) when refused.
[[nodiscard]] bool lockMapByte(int fd, off_t offset, short type);
// The lock on that byte taken off for an owner with nobody to answer: one the system would not
// take off comes off with the open file description, when the map is closed.
void unlockMapByte(int fd, off_t offset);
// Whether another open file description holds a lock on that byte that a lock of `type` meets.
bool mapByteLockedElsewhere(int fd, off_t offset, short type);

// The record locks of one handle on its descriptor `fd` on the map file (record_locks.cpp). A
// handle refused a lock stands in line for it until it gets it, lets go of it, withdraws its
// waits or closes; one about to take a lock others stand in line for joins the line behind them
// and lets those ahead of it in first, for a moment at most; one served from the line that asks
// again while nobody waits stands aside for a few milliseconds for the one it followed.
class RecordLocks {
 public:
  isam::Status lock(int fd, const std::string& key);
  isam::Status unlock(int fd, const std::string& key);
  // unlock for an owner with nobody to answer: a byte the system would not unlock stays held, and
  // comes off with the handle's close.
  void release(int fd, const std::string& key);
  void withdrawWaits(int fd);
  // How many other handles stand in line for `key` ahead of this one: all of them when this one
  // does not.
  int waitingAhead(int fd, const std::string& key);

 private:
  isam::Status taken(int fd, off_t lockByte);
  [[nodiscard]] bool joinLine(int fd, off_t lockByte); // false (errno set) when no place could be taken
  int ahead(int fd, off_t lockByte);
  void stopWaiting(int fd, off_t lockByte);
  std::set<off_t> held_;         // lock bytes this handle holds
  std::map<off_t, off_t> waiting_; // lock bytes this handle stands in line for, and its place
  std::set<off_t> servedInLine_;   // lock bytes this handle last took after standing in line
};
// Whether a connection other than those of descriptor `fd` has marked the gate.
bool readersWaiting(int fd);
// Clears the gate mark at the end of the call that set it.
struct WaitMarkRelease {
  ReaderGate& gate;
  explicit WaitMarkRelease(ReaderGate& g) : gate(g) {}
  ~WaitMarkRelease();
};

// What the unit (unit.cpp) needs of an open handle (isam.cpp).
struct HandleInfo {
  std::string isd;
  int lockFd = -1;
  bool inTransaction = false;
};
[[nodiscard]] bool handleInfo(int32_t handle, HandleInfo& out);
// Runs the handle's statements on `db`, where its file is attached as `schema`. Every cached
// statement and read-ahead is dropped.
isam::Status useConnection(int32_t handle, sqlite3* db, const std::string& schema);
// Puts the handle back on its own connection when its unit ends. Nobody is left to answer: when
// its write statements cannot be made again, every later write through it answers why.
void handBack(int32_t handle);

// The open unit's say over a call (unit.cpp): Ok, the unit's first failure for a call through one
// of its handles, or 3 for a write through a handle outside the unit on one of its files.
isam::Status unitRefusal(int32_t handle, const std::string& isd, bool write);
// A statement through `handle` failed in a way that spoils its transaction: when the handle is
// one of the unit's, the unit keeps the status as its outcome.
void unitStatementFailed(int32_t handle, sqlite3* db, isam::Status status);
bool handleInUnit(int32_t handle);

} // namespace isam::detail
