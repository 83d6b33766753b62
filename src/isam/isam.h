// The keyed-file engine: keyed record files with a primary key, secondary indexes over field
// prefixes and record locks, spoken through the eleven Vmx* calls the whole program uses, plus
// the two rebuild tools VTRebuild and VTMakeMap.
//
// A logical file "<path>" lives on disk as three files:
//   <path>.ISD  an SQLite database: the records, the template, the key length, one SQL index
//               per indexed field (and the indexes of the engine's own that matched scans make),
//               nothing else: VmxOpen refuses a database holding anything more or less (a
//               trigger, a view, another table) with Corrupt, before it runs anything on it;
//   <path>.ISF  SQLite's rollback journal under our own name (empty when the file is clean; a
//               journal left by a killed process is rolled back at the next open);
//   <path>.ISM  the map: a small text header (template, key length) that VTMakeMap rebuilds
//               from the .ISD, and the file the record locks are taken on.
// The base name is folded to lower case, so "Kra" and "kra" are one file.
//
// The map's bytes as locks (one layout, kept in internal.h's mapfile constants): the locks are
// open-file-description locks on byte ranges and never write, so they lie over the text and far
// past its end alike.
//   byte 0                       guards rewriting the map: the writer holds it exclusive,
//                                readers shared (files.cpp)
//   byte 1                       the readers' gate: held shared by a connection waiting for
//                                another process's lock (fairness.cpp)
//   4096 .. 4096 + 2^40 - 1      one lock byte per record lock, from a hash of the key
//   4096 + 2^40 ..               a ring of 2^20 places per lock byte, the line of handles
//                                waiting for it (record_locks.cpp)
// The last place lies below 2^61: offsets are 64-bit (off_t), which the build checks.
//
// Threads: the engine is called from one thread at a time (the program has only one). The state
// behind its calls (the open handles, the unit, the scans' spare pieces, the schema checks'
// caches, the seams those calls read) is plain process state with no lock. Only the VFS shim
// and the page sums run wherever SQLite runs a connection, a connection of another thread
// included (a test's second thread plays another process so): what they keep is per thread,
// atomic or under a mutex.
//
// Records are typed values in template order. Template codes: "$" text, "#" double,
// "%" 16-bit integer, "&" 32-bit integer; "A<n>" in front makes an array of n elements (its
// elements follow one another in the record); "x<n>"/"X<n>" in front also indexes the field on
// its first n characters, and that index is numbered by the field's position (1-based). Commas
// are optional. Index 0 is the primary key. A record takes at most kLongestRecord bytes as
// stored (its texts in UTF-8, its numbers, a few bytes of lengths): VmxPut refuses a longer one
// (3). Earlier versions stored longer ones, which are read and come back from a backup like any
// other (kLongestStoredRecord bounds them).
//
// Every page of a .ISD carries a checksum in bytes reserved at its end, written with the page and
// checked whenever it is read: a page whose checksum fails, or that a file cut short lacks, makes
// the find, walk or scan that meets it return 20 (Corrupt) and never a record; VTRebuild counts
// it as a damaged page and isamdump names it. The sum binds the page's bytes and its number, so
// a page written whole at another page's place fails too. Files are created with checksums. The
// first page's header is checked like any page: its reserve (byte 20) is 12 (sums binding the
// page's number), 8 (an earlier kind binding its bytes only) or 0 (a file made before
// checksums); any other value, or a 0 on a page whose sum holds as if it read 8 or 12 (a bit
// lost), is a damaged first page (20), never a file to convert. A file made before pages carried
// checksums is read as it is, unchecked, and one with sums of the earlier kind is checked by
// them; either gains the current kind once, in one transaction (a kill leaves it converted or
// exactly as it was), and only while every page of it is as its first page says (no page of a
// file without sums carries one): when VmxOpen opens it and it is writable, or when VTRebuild
// rebuilds it. A conversion that cannot run at once (another process is using the file, a full
// disk, a read-only folder) is left for a later opening. A version that knows only the earlier
// kind reads a converted file as damaged. Pages past the header's page count (left by a
// conversion killed before it cut the file) are no part of the file: no check names them, and
// the next writable opening cuts them; a tail the file system keeps as a hole (zeros, however
// long) is no page of the file either and is passed over without reading it. A journal a crash
// left is read like a damaged file may be before it is played back: what it holds is found from
// its own bytes and the data file's page size, and every number of its header (the record
// counts, the page and sector sizes, the pages the file had before) is held against that and
// bounded by the data file and the journal; a header SQLite would not play back whole, or a page
// copy failing its sum, stops the playback with 20 before it writes anything, the file and the
// journal kept as they are for VTRebuild, which rebuilds the pages as the journal's copies that
// hold their sums give them (the state before the killed transaction) and names the pages whose
// copies fail. A journal plays back only onto the state it was written from: its copy of the
// first page carries the change counter of that state, and the file's counter is the same or
// one more (SQLite raises it once, at the commit); a journal of an earlier transaction or of
// another file is damage in the same way, and the rebuild reads the file without it. Its layout
// is SQLite's (disk_headers.h): a later section's header holding neither the magic nor the zeros
// SQLite leaves before it syncs the section, or such zeros followed by a whole header, is damage;
// a first header whose magic or record count a power loss left unfinished was written before
// anything of the file, and the journal is passed over as SQLite passes it over. A unit's
// member journal ends in the name of the unit's super-journal, which is found by its file name
// in the journal's own folder wherever that folder has moved; a damaged name record, or a
// super-journal that does not list the journal, is damage. A journal of a version before these
// checks, which marks its journals, has its copies played back unchecked beside a file without
// sums or with sums of the first kind (its copies' sums were not always true); beside a file of
// the second kind, which no such version wrote, its copies are checked whatever its mark says. Every number read from a file (a page count, a
// journal's header) is bounded by the file's size before it is used. Reading tools (isamdump)
// never write a file, and say when a journal waits for the program to play it back.
// What per-page sums cannot see: a page put back whole to an older version of itself (a write
// the disk lost, a stale copy of the same page), which carries its own valid sum; and a page of
// another file of the second kind written at the same page number, whose sum holds too, as the
// sum binds the page's number and not its file (fileSound and the rebuild's checks of the
// records and indexes catch it). The rebuild judges each page by the kinds of sums it may carry:
// a first page put back from before the file's conversion leaves the other pages summed the new
// way, and they are read so.
//
// Every put and delete is one durable transaction, visible to every other handle and process at
// its next call; one that fails past its commit point (the disk refusing the sync or the lock
// that follow it) answers NotConfirmed, the change made. VmxOpen refuses with ReadOnly a data
// file it could open only for reading. Keys and index values compare with one collation: strings that are all digits
// after optional leading blanks compare as numbers (" 9" < " 10" < "00017"), all others
// byte-wise; numbers sort before other strings; equal values come back in primary-key order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace isam {

using Scalar = std::variant<std::string, double, int16_t, int32_t>;
// One record: the values of its fields in template order, arrays expanded in place.
using Record = std::vector<Scalar>;

// Far beyond any record of the books (a diary page of rich text takes some tens of KB): the
// longest record this version writes (VmxPut refuses a longer one).
inline constexpr size_t kLongestRecord = size_t(4) << 20;
// The longest record a data file may hold as it is read back, a file from outside (a restore's)
// included: versions before kLongestRecord stored any record SQLite takes, which is at most its
// own limit on a value's length (SQLITE_MAX_LENGTH, 10^9 bytes unless a build lowers it), and
// their files, copied and backed up since, come back whole.
inline constexpr size_t kLongestStoredRecord = size_t(1000000000);
// The largest data file this version grows, and with it the largest journal: 16 GiB, far beyond
// any year of the books (a year's notes of the longest records are some gigabytes), and what a
// restore takes as a data file's size, judging every page of it as it arrives. A write past it
// fails as on a full disk (11).
inline constexpr uint64_t kLargestDataFile = uint64_t(16) << 30;
// Far beyond any layout of the books (the longest takes about a hundred characters), and what
// bounds the map that holds a file's template: a longer text is no template (VmxCreate refuses
// it with 3, a file holding one is damaged).
inline constexpr size_t kLongestTemplate = size_t(16) << 10;

// The bytes `record` takes as stored, each value of its field's type: what kLongestRecord bounds,
// so that a caller can refuse a record too long before it puts it.
size_t storedLength(const Record& record);

enum StatusCode : int16_t {
  Ok = 0,
  NotFound = 1,        // no such key, or a walk went past either end
  Duplicate = 2,       // insert-only put on a key that exists
  BadArgument = 3,     // key too long, record not matching the template or too long, unknown index or mode
  DamagedMap = 4,      // the map (.ISM) is missing or garbled: VTMakeMap, then VTRebuild
  BadHandle = 5,       // a handle that is not open
  FileExists = 6,      // VmxCreate over a file that exists (nothing is touched)
  Busy = 7,            // another process kept the file busy for too long
  Locked = 10,         // VmxLock: another handle holds the lock
  DiskFull = 11,
  OutOfMemory = 12,
  FileMissing = 13,
  IoError = 14,        // the disk or the share failed a read, a write or an opening
  ReadOnly = 15,       // a data file that opens for reading only where writing is asked: nothing opened
  NoPermission = 16,   // the system refused the program a file or folder (its permissions)
  NotConfirmed = 17,   // the change is made, but the disk did not confirm it (its sync or lock after the commit)
  TooManyFiles = 18,
  Corrupt = 20,        // a record or the database cannot be read: VTRebuild repairs
  Replaced = 21,       // the handle's disk files are no longer those at its path: close, open again
};

// What an engine call answers: one of the codes above, as a type of its own marked on the class, so
// that the compiler refuses every call whose status is let go, however it is reached (a lambda, an
// `auto` function, std::function, std::invoke, a macro), and a status never turns into a plain
// number by itself: a function that hands one on answers a Status, or says `.code()`.
class [[nodiscard]] Status {
 public:
  constexpr Status() = default;
  constexpr Status(StatusCode code) : code_(code) {}
  // A status kept as a number (a record's field, a caller's int16_t) made one again.
  constexpr Status(int16_t code) : code_(code) {}
  Status(bool) = delete;
  [[nodiscard]] constexpr int16_t code() const { return code_; }
  // As the number it is read in a condition: true when the call failed (`if (VmxOpen(...))`).
  constexpr explicit operator bool() const { return code_ != Ok; }
  friend constexpr bool operator==(Status a, Status b) { return a.code_ == b.code_; }
  friend constexpr bool operator==(Status a, StatusCode b) { return a.code_ == b; }
  friend constexpr bool operator==(Status a, int b) { return a.code_ == b; }

 private:
  int16_t code_ = Ok;
};
// For a test's or a log's message: the code as a number.
std::ostream& operator<<(std::ostream& out, Status status);

// What a step and the clean-up after it (a close, a rollback) answer together: the step's failure
// when it failed, else the clean-up's status. The clean-up runs either way: both are evaluated.
[[nodiscard]] constexpr Status firstFailure(Status step, Status cleanUp) { return step != Ok ? step : cleanUp; }

enum class FieldType : uint8_t { Text, Double, Int16, Int32 };

struct FieldSpec {
  FieldType type = FieldType::Text;
  int arrayCount = 0;  // 0: a single value; n: an array of n values
  int indexLength = 0; // 0: not indexed; n: indexed on the first n characters
};

struct Template {
  std::vector<FieldSpec> fields;
  // Number of scalar values a record holds (arrays counted element by element).
  size_t valueCount() const;
  // Parses a template text; false when it is malformed or longer than kLongestTemplate.
  [[nodiscard]] static bool parse(const std::string& text, Template& out);
};

// Get modes.
enum GetMode : int { FindMode0 = 0, Find = 1, Next = 2, Previous = 4 };
// Put modes.
enum PutMode : int { InsertOrReplace = 0, InsertOnly = 1, Rewrite = 2 };

// Whether a key is a number to the engine's one order: optional leading blanks, then digits only,
// at least one. Numbers sort before every text, by their value.
[[nodiscard]] bool isNumberKey(std::string_view key);

// A value as text: texts as they are, numbers in their shortest exact decimal form.
std::string scalarText(const Scalar& value);

// Test seam: while set, every write of the engine's disk files fails as a full disk would.
void setDiskFullFault(bool on);
// Test seam: the next `writes` writes succeed, every later one fails as on a full disk, until
// setDiskFullFault(false).
void setDiskFullAfterWrites(int writes);

// Canonical disk base name of a logical file: the base name lower-cased, the folder as given.
std::string canonicalPath(const std::string& path);

// Syncs the folder that holds `path`, so that the names made or moved in it survive a power cut;
// false, errno set, when the folder does not open or the disk does not confirm it.
[[nodiscard]] bool syncFolderOf(const std::string& path);

// Bulk jobs: many puts in one transaction on one handle (durable at commit).
[[nodiscard]] Status beginTransaction(int32_t handle);
[[nodiscard]] Status commitTransaction(int32_t handle);
[[nodiscard]] Status rollbackTransaction(int32_t handle);

// A run of reads through one handle under one read lock: from holdReads to releaseReads its
// finds, walks and scans see one state of the file, and each of them is spared the locking and
// the check for a crashed writer that a read alone begins with (several system calls). Meant
// for the length of one operation, like a scan: while it lasts other processes cannot commit to
// the file (they wait), nor can another handle of this process. A put, delete or transaction
// through the handle itself ends it first, so writes keep their own durable transactions; so
// does a unit that takes the handle, and closing it. Inside a bulk transaction or a unit the
// handle already reads under one transaction and the hold does nothing. Holds nest: the last
// release ends it.
// What tells one state of a data file from another, without reading its records: the file on the
// disk (a restore or a rebuild puts another in its place) and the count of the changes committed
// to it, by any process. Equal stamps of a file mean nothing was committed to it between them, so
// that what was worked out from its records then still holds.
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t modifiedNs = 0;  // the disk file's time of change, which a file put in place brings
  uint32_t changes = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
[[nodiscard]] Status fileStamp(int32_t handle, FileStamp& stamp);

[[nodiscard]] Status holdReads(int32_t handle);
[[nodiscard]] Status releaseReads(int32_t handle);
// The release of a hold's owner going out of scope, with nobody to answer: a handle closed since
// ended its hold with it, and one without a hold has nothing to release.
void dropReadHold(int32_t handle);
// VmxUnlock for a lock's owner going out of scope, with nobody to answer: a lock that does not come
// off stays until the handle closes, which takes every lock of it off.
void releaseLock(int32_t handle, const std::string& key);
// VmxClose for a handle's owner going out of scope, with nobody to answer: a handle a unit holds
// is closed when the unit ends; one a scan's visitor is stepping through stays open to the end of
// the process, as one that is not open has nothing to close.
void closeWhenFree(int32_t handle);

// A field a scanned record must hold exactly: its value's text (scalarText) byte for byte.
struct FieldMatch {
  int field = 0; // 1-based template position of a field that is not an array
  std::string value;
};
// A range of one index, for scan. Values compare as the walk compares them (on the index's
// first n characters for a secondary index).
struct ScanRange {
  int index = 0;                      // 0 primary key, k the index of field k
  std::optional<std::string> from;    // first value (inclusive); none = open
  std::optional<std::string> to;      // last value (inclusive); none = open
  bool backward = false;              // from/to still name the low and high ends
  // When set, only the records whose primary key it accepts are handed over; the others are
  // passed over before they are decoded, so a damaged one among them goes unnoticed.
  std::function<bool(std::string_view primaryKey)> wantedKeys{};
};
// Called once per record in index order (equal index values in primary-key order);
// return false to stop the scan. A visitor may call the engine. Inside a bulk transaction, a
// unit or a hold, where the scan steps through the handle's own transaction, it cannot take that
// transaction away: closing the handle, ending the bulk transaction the scan began in or the
// unit, and a unit taking the handle are refused (3), change nothing and the scan goes on.
using ScanVisitor = std::function<bool(const std::string& primaryKey, const Record& record)>;
// Reads a range of an index: every row of it is taken from one state of the file, in parts under
// read transactions of their own, and visited once no read transaction is open, so that the scan
// hands over one whole state of the file, whatever other processes commit meanwhile, and their
// commits wait only for a part of the take, never while the visitor works (when a take goes whole
// instead, and the memory it takes: isam/scan.h). Busy means another process kept the file
// locked beyond the engine's wait, and nothing was handed over. Inside a bulk transaction, a unit
// or a hold the records come from the handle's one transaction. A record that cannot be decoded
// is passed over and the scan ends with Corrupt after the others; a start beyond the end gives no
// records; an index that does not exist gives BadArgument, and so does a match on a field that
// does not exist, an array or a field named twice.
[[nodiscard]] Status scan(int32_t handle, const ScanRange& range, const ScanVisitor& visit);
// The same, visiting only the records of the range that hold these values (each field once).
// For each index and set of fields the engine keeps an index of its own beside the file's
// declared ones, made by the first such scan on a handle outside a unit or transaction, so that a
// few records among many cost what finding them costs; until it exists (or when it cannot be
// made: a full disk, a file kept busy) the fields are tested on the stored bytes of each record
// of the range before it is decoded.
[[nodiscard]] Status scan(int32_t handle, const ScanRange& range, const std::vector<FieldMatch>& match,
                           const ScanVisitor& visit);
// The value a record holds on an index of the file open on `handle`, as the index stores it
// (the first n characters of a secondary index's field); empty for a bad handle or index.
std::string indexValueOf(int32_t handle, int index, const Record& record);
// Whether the disk files at the path a handle was opened by are other files than those it holds
// (or are gone): another process put files in their place (a restore, an index rebuild on another
// workstation), so that the handle reads files nobody else sees while a new opening writes the
// ones in place. A write through it then would mix two sets of books, and a report would print
// books nobody else sees: beginUnit refuses such a handle with Replaced, and so do a put, a delete
// and a scan outside a unit or bulk transaction, writing and reading nothing; so do a find and a
// walk's step that would begin a read of their own (a step the walk's read-ahead serves reads
// what was read before), looking only at the data file. False for a handle that is not open.
bool replacedOnDisk(int32_t handle);
// Units: the puts and deletes of one operation over several files, all durable and visible at
// once or none of them, also through a crash. beginUnit names the open handles the operation
// writes through (up to eight, each file once); until commitUnit or rollbackUnit every put,
// delete and read through them belongs to the unit (reads see its own writes), while other
// handles and processes see the files as they were. One unit at a time per process; a write
// through another handle on one of the unit's files is refused (3), and so are a nested begin
// and an end without a begin. The files' write locks are taken at beginUnit, in canonical-name
// order, waiting a while for a file another process keeps busy (then 7, nothing written).
// After a failed put or delete has ended the unit's transaction (a full disk), every later call
// through the unit's handles, the commit and the rollback return that first failure.
// The super-journal of a commit lives beside the first file (canonical order) as
// "<base>.ISU-<suffix>" only while the commit runs; one left by a killed process is settled by
// SQLite when any of the unit's files is next opened, and then removed, but not while a member
// whose name record the kill cut short (its cache spilled into its file) still waits for it:
// every member opens whole in any order.
[[nodiscard]] Status beginUnit(const std::vector<int32_t>& handles);
// All of it durable and visible at once, or (a failure) none; NotConfirmed: all of it made, the
// disk's confirmation having failed past the commit point.
[[nodiscard]] Status commitUnit();
[[nodiscard]] Status rollbackUnit();
// The rollback of a unit's owner going out of scope uncommitted, with nobody to answer: the unit's
// failure, if any, was answered by the call that met it. Nothing when no unit is open, or when a
// scan's visitor reads in it (it goes on, as for rollbackUnit).
void abandonUnit();
bool inUnit();
bool unitIncludes(int32_t handle);
// Work to do when the open unit ends, committed or not (a lock held for the unit's sake).
void atUnitEnd(std::function<void(bool committed)> work);

// Record locks (VmxLock) are served in order: a handle refused a lock stands in line for it, and a
// lock call that finds the lock free while others stand in line joins the line behind them and
// holds back (at most a fifth of a second) so that the first in line takes it. A lock nobody
// waits for is taken or refused at once, but for a handle just served from the line, which lets
// the one it followed ask first for a few milliseconds. A place in line lasts until its handle
// gets the lock, lets go of it (VmxUnlock) or closes, or until withdrawLockWaits, which a caller
// that stops retrying (to ask the operator, or giving up) calls so that nobody holds back for it
// meanwhile; the places of a process that dies go with it.
void withdrawLockWaits();

// Whether a journal a crash left beside the file waits to be played back: the program's next
// writable opening plays it back, or refuses it as damage (20). Reads only.
bool journalWaiting(const std::string& path);

// Empty while this process seals its journals (disk_headers.h); otherwise why it does not, for
// the program to tell the operator once. The first call makes the engine's first-use check.
std::string journalsUnsealedReason();

// Template and key length of an open file; false when they cannot be read.
[[nodiscard]] bool fileLayout(int32_t handle, std::string& templateText, int& keyLength);

} // namespace isam

// The keyed-file calls. Every call returns its status (see isam::Status); a read's cannot be
// dropped, as a caller that goes on after a failed read works from records it never had.
[[nodiscard]] isam::Status VmxCreate(const std::string& path, int keyLength, int, int, int, const std::string& templateText);
[[nodiscard]] isam::Status VmxOpen(const std::string& path, int, int, int32_t& handle, const std::string& password);
[[nodiscard]] isam::Status VmxClose(int32_t handle);
[[nodiscard]] isam::Status VmxKill(const std::string& path);
// index 0 is the primary key, k the index of field k. Out: key2 the index value, key3 the
// primary key (both emptied on failure, when the record is left untouched).
[[nodiscard]] isam::Status VmxGet(int32_t handle, int index, int mode, const std::string& key1, std::string& key2,
                             std::string& key3, isam::Record& record);
[[nodiscard]] isam::Status VmxPut(int32_t handle, const std::string& key, const isam::Record& record, int mode);
[[nodiscard]] isam::Status VmxDelete(int32_t handle, const std::string& key);
[[nodiscard]] isam::Status VmxBOF(int32_t handle, int index);
[[nodiscard]] isam::Status VmxLock(int32_t handle, const std::string& key);
[[nodiscard]] isam::Status VmxUnlock(int32_t handle, const std::string& key);
[[nodiscard]] isam::Status VmxFlush(int32_t handle);

// Rebuild tools. fileName is the ".isd" disk file's name. VTRebuild returns 4 when the map has
// to be made first; on success the message is "-EOF-," (every record read), otherwise it names
// the records it kept but could not decode. A file with damaged pages is salvaged from its pages
// into a fresh one: when records were lost it returns 20 and the message names the pages and
// keys lost and the damaged set it kept beside the file ("<name>.ISD.guasto-<date>-<time>" with
// its ".ISF" and ".ISM" likewise), which nothing in the program opens.
[[nodiscard]] isam::Status VTRebuild(const std::string& fileName, std::string& message, int32_t& zero, int32_t& recordCount,
                  int32_t& indexCount);

namespace isam {
// What VTRebuild found in a file beside its status and message, for a caller that tells a mended
// file from a whole one by what the rebuild did rather than by its words: pages whose sums failed
// (the file was copied from what they held, or rebuilt over free ones), records kept that could
// not be decoded, and records lost (status Corrupt, the damaged original kept beside the file).
struct RebuildFindings {
  bool damagedPages = false;
  bool unreadableRecords = false;
  bool lostRecords = false;
};
} // namespace isam

// VTRebuild, with what it found in `findings`.
[[nodiscard]] isam::Status VTRebuild(const std::string& fileName, std::string& message, int32_t& recordCount,
                                int32_t& indexCount, isam::RebuildFindings& findings);
[[nodiscard]] isam::Status VTMakeMap(const std::string& fileName, int32_t& zero, int32_t& count);
