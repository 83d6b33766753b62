// The pages and rows of a data file arriving from outside, read as SQLite's b-tree page and
// record formats a second time, beside SQLite's own parser: what arriving_data_file.cpp judges
// each page and row by as it comes. Every number is bounded by the page or the file before use.
#pragma once

#include "isam/internal.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace isam::detail {

// The rows the engine's trees hold, one bit each: a row of the meta table, of its index (a name
// and the row's number), of the records table (a key, a record, one text for each indexed field),
// of an index whose first column is an index value (a named index, or one of the engine's own for
// a scan in an index's order), and of one of the engine's own indexes for a scan in key order,
// whose first column is a field's stored value.
enum RowForm : uint8_t { MetaRow = 1, MetaIndexRow = 2, RecordsRow = 4, IndexRow = 8, ScanIndexRow = 16 };
// How the rows of an index tree are ordered, one bit each: by the collation of keys (collation.cpp)
// in the first and last columns and byte-wise between them (the records table by its key, a
// named index, one of the engine's own in an index's order), or byte-wise but in the last (the
// meta table's index, one of the engine's own in key order, whose stored values have no
// collation of their own). A table's rows are ordered by their numbers either way.
enum RowOrder : uint8_t { KeysAtEnds = 1, KeyLast = 2 };
// What a tree of no table or index of the engine's must hold: no row at all.
constexpr uint8_t kNoEngineRows = 0x80;

// A tree the schema names: its root page, the form of its rows, and their number of columns where
// its name sets it (0 where the layout does: the meta and records tables and the meta's index).
struct SchemaTree {
  uint32_t root = 0;
  uint8_t form = kNoEngineRows;
  uint16_t columns = 0;
  // How its rows are ordered (RowOrder), and of an index of the records table the field whose
  // index value comes first (0 for one of the engine's own in key order, whose rows are matched to
  // the records by their keys alone).
  uint8_t order = 0;
  uint16_t field = 0;
};

// Whether `page` (of `usable` bytes before its reserve) has the header of a b-tree page at `at`:
// a kind SQLite writes, its cell pointers and the start of its cells within the page, its right
// child within the file. Table pages only where `tablesOnly` (page 1 holds the schema table). Its
// cells and free blocks are judged by readCells.
[[nodiscard]] bool isBTreePage(const unsigned char* page, uint32_t usable, uint32_t at, uint32_t pages, bool tablesOnly);
// SQLite's variable-length integer at `p`, ending before `end`; `length` 0 when it runs past.
uint64_t readVarint(const unsigned char* p, const unsigned char* end, int& length);
// The bytes a value of SQLite's record format takes for its serial type.
uint64_t serialSize(uint64_t type);

// What the cells of a b-tree page (its header at `at`, checked by isBTreePage) name: its children
// and the overflow chains they begin, and of a table leaf whose every cell is a row of the schema,
// the roots those rows name. False where SQLite would find the page damaged: a cell that runs
// past the page, a payload longer than a file of `pages` pages holds, cells and free blocks that
// share a byte (two cell pointers naming one cell among them). What is kept of a page is then at
// most one name for each few bytes of it, however its pointers are set.
struct NamedByCells {
  std::vector<uint32_t> children;
  std::vector<std::pair<uint32_t, uint64_t>> chains;
  std::optional<std::vector<SchemaTree>> roots;
  uint32_t metaRoot = 0; // of the roots, the meta table's
  // Each cell's payload: where it starts on the page, the bytes the cell holds, its whole length.
  struct Payload {
    const unsigned char* at;
    uint64_t local, length;
  };
  std::vector<Payload> payloads;
};
[[nodiscard]] bool readCells(const unsigned char* page, uint32_t usable, uint32_t at, uint32_t pages, uint64_t longestPayload,
               NamedByCells& named);

// A page number that a page of a file of `pages` pages can hold: 0 (none) or another page.
[[nodiscard]] bool isPageOrNone(uint32_t number, uint32_t pages);
// A free-list trunk page: the next trunk and its leaves within the file.
[[nodiscard]] bool isTrunkPage(const unsigned char* page, uint32_t usable, uint32_t pages);

// A row of SQLite's record format as a cell holds it: each column's serial type, and its value
// where the cell holds it whole.
struct ArrivingRow {
  std::vector<uint64_t> types;
  std::vector<std::optional<std::string_view>> values;
  bool text(size_t column) const { return types[column] >= 13 && types[column] % 2 == 1; }
  bool blob(size_t column) const { return types[column] >= 12 && types[column] % 2 == 0; }
};

// The row a payload of `length` bytes holds, `local` of them at `at`, into `row` (whose room is
// reused: a file has millions of rows); false when its header does not lie whole there, names a
// type SQLite never writes (10, 11), or its values do not add up to exactly the payload.
[[nodiscard]] bool readRow(const unsigned char* at, uint64_t local, uint64_t length, ArrivingRow& row);

// A row's values as SQLite orders them: each a tag (KeyValue), then an integer's or a real's eight
// bytes, or a text's or a blob's bytes. A value its cell does not hold whole is Unknown, which
// leaves any comparison that reaches it undecided. Kept as bytes (appendKeyValue) where a key
// must outlive its page.
enum KeyValue : char { KeyNull, KeyInteger, KeyReal, KeyText, KeyBlob, KeyUnknown };
struct KeyPart {
  KeyValue tag;
  uint64_t bits = 0;
  std::string_view bytes;
};

// The key a row is ordered by in its index tree (the records table's key alone, a record's row
// told by its blob; every column of any other index's row), kept as bytes into `key`.
void orderKey(const ArrivingRow& row, std::string& key);
// The same key's parts read straight from the row's values, into `parts` (its room reused).
void orderParts(const ArrivingRow& row, std::vector<KeyPart>& parts);
// Two keys of one index tree, as their parts, compared as SQLite compares its rows for that
// tree's order (RowOrder): -1, 0 or 1, and 2 when a value neither cell holds whole decides it.
[[nodiscard]] int compareOrderParts(std::span<const KeyPart> a, std::span<const KeyPart> b, uint8_t order);
// The same of two keys kept as bytes (orderKey).
[[nodiscard]] int compareOrderKeys(std::string_view a, std::string_view b, uint8_t order);
// The bytes a row's value in `column` is kept as (orderKey's), added to a hash.
void addValue(KeyedHash::Stream& bytes, const ArrivingRow& row, size_t column);

} // namespace isam::detail
