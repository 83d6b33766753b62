// Pieces of the keyed-file engine shared between its source files; not for callers.
#pragma once

#include "isam/isam.h"

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

namespace isam::detail {

// Three-way comparison of keys and index values (see isam.h for the order).
int compareKeys(std::string_view a, std::string_view b);
// Registers the collation "ZK" on a connection.
int registerCollation(sqlite3* db);

// What the scan needs of an open handle: its connection and template, and statements prepared
// once on that connection and finalised when the handle closes.
struct HandleParts {
  sqlite3* db = nullptr;
  const Template* tmpl = nullptr;
};
bool handleParts(int32_t handle, HandleParts& out);
int16_t cachedStatement(int32_t handle, const std::string& sql, sqlite3_stmt*& out);

// Steps a statement whose first two columns are a primary key and a record blob to its end or
// until `visit` returns false. Records that do not decode go to `unreadable` (with their key)
// and make the result Corrupt once the rest have been visited; a failed step ends it with that
// failure. The statement is reset afterwards.
int16_t stepRecords(sqlite3* db, sqlite3_stmt* st, const Template& tmpl, const ScanVisitor& visit,
                    const std::function<void(const std::string& key)>& unreadable = {});

// Records travel as a compact blob: a format byte, the value count, then each value.
std::string encodeRecord(const Template& tmpl, const Record& record);
// False when the blob does not decode to exactly the template's values; `out` is then untouched.
bool decodeRecord(const Template& tmpl, const void* data, size_t size, Record& out);
// The type of each value of a record, arrays expanded; and decoding by that list into a record
// reused from row to row (its strings keep their storage), `out` holding rubbish when it
// returns false. A scan works out the list once, not once a row.
std::vector<FieldType> slotTypes(const Template& tmpl);
bool decodeSlots(const std::vector<FieldType>& slots, const void* data, size_t size, Record& out);
// Puts the record in the template's types (numbers between numeric types when they fit);
// false when a value cannot be one of its field's type or the count is wrong.
bool normaliseRecord(const Template& tmpl, const Record& in, Record& out);

// Index value of field `field` (1-based) of a record: its text, or a number's text, cut to the
// index length in characters.
std::string indexValue(const Template& tmpl, const Record& record, int field);
// First n characters (UTF-8 code points) of a text, and the character count of a text.
std::string utf8Prefix(std::string_view text, int n);
size_t utf8Length(std::string_view text);

// The VFS shim that names the rollback journal ".ISF" and lets tests inject a full disk.
const char* vfsName();

// Maps an SQLite result (and the OS error behind it) to an engine status.
int16_t statusFromSqlite(sqlite3* db, int rc);

// Disk names of a logical file.
struct DiskNames {
  std::string base; // canonical, without extension
  std::string isd, isf, ism;
};
DiskNames diskNames(const std::string& path);
// The logical file of an ".isd" name as the rebuild tools receive it.
DiskNames diskNamesFromIsd(const std::string& isdName);

// The map: "ZENFO-ISAM-MAP 1", key length, template.
bool writeMap(const std::string& ismPath, int keyLength, const std::string& templateText);
bool readMap(const std::string& ismPath, int& keyLength, std::string& templateText);

// Schema helpers.
std::string indexColumn(int field);            // "i<field>"
std::string sqlIndexName(int field);           // "ix<field>"
bool pragmas(sqlite3* db);                     // journal mode, durability, busy wait
bool readMeta(sqlite3* db, int& keyLength, std::string& templateText);
std::string createSchemaSql(const Template& tmpl, int keyLength, const std::string& templateText);
std::string createIndexesSql(const Template& tmpl);

bool fileExists(const std::string& path);
// Makes the renames and new names in a file's folder durable.
void syncFolderOf(const std::string& path);

// Binds a text by its length: keys may hold any byte, NUL included.
inline void bindText(sqlite3_stmt* st, int i, const std::string& s) {
  sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

} // namespace isam::detail
