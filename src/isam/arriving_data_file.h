// Judging a data file that comes from outside (a restore) as its bytes arrive, before any of it is
// written.
#pragma once

#include "isam/file_check.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace isam {

// Judges a data file's bytes as they arrive from outside (a restore extracting it), page by page,
// against what its first page declares, so that an extraction stops at the first evidence
// against the declaration instead of writing all an archive unpacks to. It refuses a header that
// does not declare exactly `size` bytes of whole pages, auto-vacuum (the engine never writes its
// pointer-map pages) or free pages but no free list, and from the first page that is none of the
// forms a page of the engine's files takes: page 1 a table b-tree page after the header; every other page a
// b-tree page as SQLite reads one (its header, cell pointers, cells and free blocks within it, no
// two of its cells and free blocks sharing a byte, no payload longer than a chain of the file's
// pages holds), a free-list trunk page whose page numbers lie within the file, or an overflow
// page whose next page lies within the file (a free page, zeroed by the engine, has that form);
// a page of zeros to its last byte (a free page of a file without sums) no more often than the
// file declares pages free. In a file whose pages carry sums it refuses from the first page whose
// sum fails (a page of zeros never holds its sum). It refuses too once the b-tree pages have
// named as many pages as the file holds, or the trunks have listed as many, each being a page of
// its own in a whole file: what it keeps for `whole` is at most two page numbers for each page.
//
// An overflow page holds anything after its first four bytes, and a free page of junk has the
// form of one: a page is told by what the rest of the file makes of it, which is known only once
// every page has arrived. `whole` then asks that every page but the first have exactly one part
// in the file: a page of a b-tree reached from the schema's roots (a child of its parent, of the
// same kind of tree), a page of an overflow chain of a cell of such a page (as many pages as the
// cell's payload needs beyond what the cell holds, the last naming no next page), a trunk of the
// free list the header begins, or a free page one of those trunks lists, zeros before its
// reserve as the engine leaves it (secure_delete on every connection, files.cpp); that no tree is
// deeper than SQLite reads (20 pages from its root down); and that the free pages are as many as
// the header declares. A restore judges a data file so before writing any of it.
//
// No cell's payload may be longer than `longestPayload` (longestPayloadOf the layouts the file
// may have): a record longer than a data file can hold is refused at the page of its cell, its
// overflow pages never held in memory.
//
// Given the layouts the file may have, each cell is judged too as its page arrives, against the
// rows the engine writes for one of them (a cell that fits none, or not the layout earlier cells
// fit, is refused): its record's header parses and its values add up to exactly the payload the
// cell announces; a row of the meta table is one of the two rows of that layout; in the pages of
// the records table and its indexes, every key is a text of one to key length characters and
// every index value a text, a row of the records table holds its key, a record and one text for
// each indexed field, and where the cell holds it whole, the record decodes to the template and
// each index value is what the engine writes for its field; the rows of one page are all of one
// form. `whole` then judges each page's rows against the tree it lies in, by the schema's name
// for it: only rows of the records table in that table's tree, only rows of an index of its
// number of columns in an index's, only meta rows in the meta table's and its index's (a record
// stored as a text has an index row's form, and is refused in the records table). A row that
// runs onto overflow pages is judged whole, against its tree, by further readings of the bytes
// (takeAgain), at most `rowsHeldAtOnce` bytes of such rows, packed, put together at a time.
//
// Judged against layouts, the rows of each tree are judged together as well, in bounded memory:
// each page's rows each after the one before in SQLite's order for the tree (the engine's
// collation of keys where the schema declares it, compareKeys), with no two equal, and, in
// `whole`, the rows under each child of an inner page between the page's rows before and after
// it (each page's first and last key are kept, and an inner page's); and once every row was
// judged whole, each index of the records table holds exactly one row for each record, of the
// record's value and key: the sums of a hash of those, keyed at random for each file, and the
// counts, are compared. The walks of each tree of the whole check of the file written (fileSound)
// find nothing these let through: the check of a file written exactly as judged
// (soundCheckOf given tagOfPages) leaves them out. The meta table and its index, which
// holdsLayout reads through SQLite, and the structure as SQLite's own checks read it, are left to
// that check.
//
// At most kMostLayouts layouts.
struct FileLayout {
  std::string templateText;
  int keyLength = 0;
};
class ArrivingDataFile {
 public:
  ArrivingDataFile(uint64_t size, uint64_t longestPayload);
  static constexpr size_t kMostLayouts = 4;
  static constexpr uint64_t kRowsHeldAtOnce = uint64_t(64) << 20;
  // Given `key`, every page taken is tagged under it (tagOfPages).
  ArrivingDataFile(uint64_t size, const std::vector<FileLayout>& layouts, uint64_t rowsHeldAtOnce = kRowsHeldAtOnce,
                   const ArrivalKey* key = nullptr);
  ~ArrivingDataFile();
  ArrivingDataFile(const ArrivingDataFile&) = delete;
  ArrivingDataFile& operator=(const ArrivingDataFile&) = delete;
  // False from the first bytes that show the file other than its header declares.
  [[nodiscard]] bool take(const char* bytes, size_t size);
  // Once every byte was taken: whether each page has its one part in the file (above).
  bool whole() const;
  // Whether, judged against layouts, the file holds rows that run onto overflow pages not yet
  // judged whole: another reading of its bytes is needed (takeAgain).
  bool rowsToReread() const;
  // The same bytes once more, in order, once `whole`, one whole reading after another while
  // rowsToReread: each row that runs onto overflow pages is put together from its pages as they
  // arrive again and judged as a row a page holds whole is, against its tree; false from the
  // first that fits no layout. Each piece of a row (its cell's part, each page of its chain) is
  // held deflated alone until the row's last arrives; the row is then judged as a stream of its
  // pieces in order, keeping only its values that can be a key or an index value (and a byte
  // more) and, of its record, read as each layout's, the values its index values come from. A
  // reading holds the pieces of rows begun while fewer than `rowsHeldAtOnce` bytes were held, and
  // of the first row begun however long: a row begun once that many are held is left to the next
  // reading, which judges it first if no other row begins before it. Every reading so judges at
  // least one row, and any two readings after another more than `rowsHeldAtOnce` bytes of
  // pieces: the readings are at most the rows, and fewer than 1 + 2 * P / rowsHeldAtOnce, P being
  // the rows' pieces as held. A row of one long uniform text packs a few hundred to one, so the
  // rows an archive holds take memory of a few times its size; a row whose pages are no tighter
  // alone than random bytes takes as much as its bytes.
  [[nodiscard]] bool takeAgain(const char* bytes, size_t size);
  // Whether its first page holds all of the engine's schema for this layout, as every file of the
  // engine's does, and its meta table, on a leaf page of its own with its rows whole there as the
  // engine writes it, this template and key length (the rest is for fileSound); judged against
  // layouts, whether every row judged so far, in its tree, fits this one. A restore asks it
  // before writing a file: another schema, or another file's records under the same schema (the
  // program has many files of one schema), is never written.
  bool holdsLayout(const std::string& templateText, int keyLength) const;
  // Once every page was taken, given a key that was drawn: the keyed hash of the file's pages in
  // order, but for SQLite's page at the lock byte, which no one reads; what soundCheckOf compares
  // with the pages of the file written.
  [[nodiscard]] std::optional<uint64_t> tagOfPages() const;

 private:
  struct Tagging;
  struct PageMap;
  struct RowForms;
  struct Rereading;
  struct Trees;
  struct Placing;
  bool judgePage();
  bool judgePageAgain();
  [[nodiscard]] bool judgeRowAgain(uint32_t row);
  // The form (RowForm, arriving_data_file.cpp) of the rows each page's tree holds by the schema, 0 for
  // the schema's own pages and those of no tree, and what the rows of each index of the records
  // table add up to; nothing unless every page has its one part, and the rows of each index tree
  // each after the one before, through its pages as through each page.
  [[nodiscard]] std::optional<Trees> formsOfTrees() const;
  // Of the layouts still possible (a bit each), those every page's rows fit in its tree's form
  // and, once every row was judged whole, whose every index holds exactly one row for each record
  // with the record's key and value.
  [[nodiscard]] uint32_t layoutsOfTrees(const Trees& trees) const;

  uint64_t size_; // as the archive declares it
  uint64_t longestPayload_;
  uint64_t rowsHeldAtOnce_ = kRowsHeldAtOnce;
  std::string page_; // the page under way
  std::string firstPage_, metaPage_; // page 1 and the meta table's root page, for holdsLayout
  uint32_t metaRoot_ = 0;
  std::optional<DeclaredPages> declared_;
  uint8_t reserve_ = 0; // the reserve its header declares: the kind of sums its pages carry
  bool refused_ = false;
  uint32_t pagesTaken_ = 0;
  uint32_t zeroPages_ = 0;
  uint64_t treeNames_ = 0, leavesKept_ = 0; // the pages b-tree pages name and trunks list, kept for `whole`
  uint32_t firstTrunk_ = 0;
  std::unique_ptr<PageMap> map_; // what each page may be and what it names, for `whole`
  std::unique_ptr<RowForms> rows_; // the layouts' rows each cell is judged against; none without layouts
  std::unique_ptr<Rereading> again_; // the second reading's rows under way
  std::unique_ptr<Tagging> tagging_; // the pages taken, tagged; none without a key
};

// The longest payload a cell of a data file of this layout can have: a row of its records table
// holding a record of kLongestStoredRecord bytes (isam.h: what any version may have stored), its
// key and index values at their longest in UTF-8; a row of its meta table or of an index is
// shorter.
uint64_t longestPayloadOf(const std::string& templateText, int keyLength);

} // namespace isam
