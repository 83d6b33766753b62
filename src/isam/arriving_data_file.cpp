// Judging a data file from outside as its bytes arrive (arriving_data_file.h): each page and row
// as it comes, read as SQLite's formats by arriving_pages.h, then the trees and indexes they make
// once the last page is in.
#include "isam/arriving_data_file.h"

#include "isam/arriving_pages.h"
#include "isam/internal.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <sys/mman.h>
#include <zlib.h>

namespace isam {

namespace {

using namespace detail;

// SQLite's cursor holds at most this many pages of a tree, the root's included: it takes a tree
// deeper than that for damage.
constexpr uint32_t kDeepestTree = 20;

} // namespace

struct ArrivingDataFile::PageMap {
  struct Seen {
    uint32_t next = 0;  // its first four bytes: the next page, were it an overflow or trunk page
    uint8_t btree = 0;  // the kind of b-tree page it has the whole form of, 0 for none
    bool zeros = false; // zeros before its reserve
    bool trunk = false; // of a free-list trunk's form
    bool schemaRows = false; // a table leaf whose every cell is a row of the schema
    // Judged against layouts: the number of columns of its rows (0 for none), and for each
    // layout (8 bits from bit 8 * its place) the forms (RowForm) every one of its rows fits.
    uint16_t columns = 0;
    uint32_t forms = 0;
    // Of a page of an index's form: the orders (RowOrder) its rows keep, each after the one before;
    // its rows not of the records table, and the sums of the hashes of their last value (the key)
    // and of their key then first value (tallyRow), those that run onto overflow pages added as
    // they arrive again.
    uint8_t ordered = KeysAtEnds | KeyLast;
    uint32_t indexRows = 0;
    uint64_t pairSum = 0, keySum = 0;
  };
  std::vector<Seen> pages{Seen{}}; // by page number; [0] is none
  // Of the pages of a b-tree page's form: the children they name, and the overflow chains their
  // cells begin (the first page, and how many pages the payload needs).
  std::unordered_map<uint32_t, std::vector<uint32_t>> children;
  std::unordered_map<uint32_t, std::vector<std::pair<uint32_t, uint64_t>>> chains;
  // Of the pages of a trunk's form that list free pages: those pages.
  std::unordered_map<uint32_t, std::vector<uint32_t>> leaves;
  // Of the pages of rows of the schema that name root pages: the trees they name.
  std::unordered_map<uint32_t, std::vector<SchemaTree>> roots;
  // Of the pages of an index's form: the keys (orderKey) of an inner page's rows, the first and
  // last of a leaf's, for `whole` to find each child between its parent's rows.
  std::unordered_map<uint32_t, std::vector<std::string>> keys;
  // The rows of the records table, and for each of their columns the sum of the hashes of their
  // key then that column, and of their key alone (tallyRow): what each index must hold.
  uint64_t records = 0;
  std::vector<uint64_t> recordPairs;
  uint64_t recordKeys = 0;
  KeyedHash hash; // of tallyRow, its key drawn for each file

  // Keeps the order and the sums of the rows of page `number`, of this kind, as they arrive
  // (`arriving`) or, for the rows that run onto overflow pages, as they are put together whole
  // again (their sums alone).
  void tally(uint32_t number, uint8_t kind, std::span<const ArrivingRow> rows, Seen& seen);
  void tallyRow(const ArrivingRow& row, Seen& seen, bool arriving, bool whole);
};

// What formsOfTrees finds: the form of each page's rows, and what each index of the records table
// holds (PageMap::Seen).
struct ArrivingDataFile::Trees {
  std::vector<uint8_t> forms;
  struct Index {
    SchemaTree tree;
    uint64_t rows = 0, pairSum = 0, keySum = 0;
  };
  std::vector<Index> indexes;
};

struct ArrivingDataFile::Tagging {
  explicit Tagging(const KeyedHash& hash) : pages(hash) {}
  KeyedHash::Stream pages;
};

ArrivingDataFile::ArrivingDataFile(uint64_t size, uint64_t longestPayload) : size_(size), longestPayload_(longestPayload) {}

ArrivingDataFile::~ArrivingDataFile() = default;

bool ArrivingDataFile::take(const char* bytes, size_t size) {
  while (size > 0 && !refused_) {
    // The header first, then whole pages of the size it declares.
    const size_t wanted = declared_ ? declared_->pageSize : DatabaseHeader::kSize;
    const size_t part = std::min(size, wanted - page_.size());
    page_.append(bytes, part);
    bytes += part;
    size -= part;
    if (page_.size() < wanted) break;
    if (!declared_) {
      declared_ = declaredPages(page_.data(), page_.size());
      const DatabaseHeader header = DatabaseHeader::parse(reinterpret_cast<const unsigned char*>(page_.data()));
      // A reserve the program never writes is no data file of its own, nor is a file of
      // auto-vacuum, whose pointer-map pages the engine never makes.
      reserve_ = uint8_t(header.reserve);
      // Free pages are there exactly when a free list begins.
      refused_ = !declared_ || declared_->pages == 0 || declared_->freePages >= declared_->pages ||
                 uint64_t(declared_->pages) * declared_->pageSize != size_ ||
                 kindOfReserve(reserve_) == SumKind::Either || reserve_ >= declared_->pageSize / 2 ||
                 header.largestRoot != 0 || header.incrementalVacuum != 0 ||
                 (header.freeTrunk == 0) != (declared_->freePages == 0);
      firstTrunk_ = header.freeTrunk;
      map_ = std::make_unique<PageMap>();
      refused_ = refused_ || !map_->hash.keyed();
      continue;
    }
    refused_ = !judgePage();
    page_.clear();
  }
  return !refused_;
}


void ArrivingDataFile::PageMap::tallyRow(const ArrivingRow& row, Seen& seen, bool arriving, bool whole) {
  const size_t last = row.types.size() - 1;
  // Each row's key alone, and its key then each value an index holds, hashed under the file's
  // key: the rows of an index and the records they stand for are compared by the sums of these.
  // A record's key is hashed once, each of its values after a copy of that.
  KeyedHash::Stream key(hash);
  if (row.types.size() >= 2 && row.blob(1)) {
    if (arriving) ++records;
    if (whole) {
      addValue(key, row, 0);
      if (recordPairs.size() < row.types.size()) recordPairs.resize(row.types.size(), 0);
      for (size_t column = 2; column < row.types.size(); ++column) {
        KeyedHash::Stream pair = key;
        addValue(pair, row, column);
        recordPairs[column] += pair.value();
      }
      recordKeys += key.value();
    }
  } else {
    if (arriving) ++seen.indexRows;
    if (whole) {
      addValue(key, row, last);
      KeyedHash::Stream pair = key;
      addValue(pair, row, 0);
      seen.pairSum += pair.value();
      seen.keySum += key.value();
    }
  }
}

void ArrivingDataFile::PageMap::tally(uint32_t number, uint8_t kind, std::span<const ArrivingRow> rows, Seen& seen) {
  if (kind != 2 && kind != 10) return;
  // Each row is compared with the one before straight from the page; only the keys kept for
  // `whole` (an inner page's, a leaf's first and last) are kept as bytes.
  std::vector<KeyPart> previous, parts;
  std::vector<std::string> kept;
  const ArrivingRow* last = nullptr;
  for (const ArrivingRow& row : rows) {
    if (row.types.empty()) continue; // no row of an index's form: judged elsewhere
    // The last value is held whole only where the whole row is.
    tallyRow(row, seen, true, row.values.back().has_value());
    // Each row after the one before, with no two equal: a key is one record's, an index row one
    // record's too, for it ends in the key.
    orderParts(row, parts);
    if (last) {
      // A key of one value (a record's) compares alike in both orders.
      const int atEnds = compareOrderParts(previous, parts, KeysAtEnds);
      const bool oneValue = row.types.size() == 1 || row.blob(1);
      const int keyLast = oneValue ? atEnds : compareOrderParts(previous, parts, KeyLast);
      if (atEnds == 0 || atEnds == 1) seen.ordered &= uint8_t(~KeysAtEnds);
      if (keyLast == 0 || keyLast == 1) seen.ordered &= uint8_t(~KeyLast);
    }
    if (kind == 2 || !last) orderKey(row, kept.emplace_back());
    previous.swap(parts);
    last = &row;
  }
  if (kind == 10 && last) orderKey(*last, kept.emplace_back());
  if (!kept.empty()) keys.emplace(number, std::move(kept));
}

// The rows the engine writes for each layout a file may have, and which of them the cells judged
// so far leave possible.
struct ArrivingDataFile::RowForms {
  struct Form {
    Template tmpl;
    std::vector<FieldType> slots;
    std::vector<int> indexed;
    FileLayout layout;
    size_t longestIndex = 0; // of its index lengths, in characters
  };
  std::vector<Form> forms;
  std::vector<bool> possible;
  // The longest key or index value of any of the layouts, in UTF-8 bytes.
  size_t longestKept = 0;
  Record record; // reused from row to row

  // The forms (RowForm) of the rows `form` writes that a cell of a page of this kind (13 a table's
  // leaf, 2 and 10 index pages) holds: none, or those its columns' types leave possible where
  // the cell does not hold the values whole. Which tree its page lies in, `whole` judges.
  // A row put together from its pieces comes with its record as the layout's stream read it
  // (`decoded`, nothing where it was no record of the layout) and its record's column empty.
  uint8_t formsOf(const Form& form, uint8_t kind, const ArrivingRow& row, const std::optional<Record>* decoded = nullptr) {
    const auto textOf = [&](size_t column) { return row.text(column) ? row.values[column] : std::nullopt; };
    if (kind == 13) {
      // A row of the meta table: its name and value as the engine writes them for this layout.
      const std::optional<std::string_view> name = row.types.size() == 2 ? textOf(0) : std::nullopt;
      const std::optional<std::string_view> value = name ? textOf(1) : std::nullopt;
      if (!value) return 0;
      if (*name == "keylength") return *value == std::to_string(form.layout.keyLength) ? MetaRow : 0;
      return *name == "template" && *value == form.layout.templateText ? MetaRow : 0;
    }
    // The records table and its indexes begin with a text: a key, an index value or a stored
    // value, the meta table's name (its own index, which ends in the row's number).
    if (row.types.empty() || !row.text(0)) return 0;
    const auto keyFits = [&](size_t column) {
      if (!row.text(column)) return false;
      const std::optional<std::string_view> key = row.values[column];
      return !key || (!key->empty() && utf8Length(*key) <= size_t(form.layout.keyLength));
    };
    if (row.types.size() >= 2 && row.blob(1)) {
      // A row of the records table: its key, its record and one index value for each indexed field.
      if (row.types.size() != 2 + form.indexed.size() || !keyFits(0)) return 0;
      for (size_t i = 0; i < form.indexed.size(); ++i)
        if (!row.text(2 + i)) return 0;
      if (decoded && !*decoded) return 0;
      if (!decoded && !row.values.back()) return RecordsRow; // it runs onto overflow pages: judged whole when they arrive again
      if (!decoded && !decodeSlots(form.slots, row.values[1]->data(), row.values[1]->size(), record)) return 0;
      const Record& whole = decoded ? **decoded : record;
      for (size_t i = 0; i < form.indexed.size(); ++i)
        if (*row.values[2 + i] != indexValue(form.tmpl, whole, form.indexed[i])) return 0;
      return RecordsRow;
    }
    if (row.types.size() == 2 && !row.text(1)) {
      const std::optional<std::string_view> name = row.values[0];
      const uint64_t number = row.types[1];
      return (!name || *name == "keylength" || *name == "template") && ((number >= 1 && number <= 6) || number == 8 || number == 9)
                 ? MetaIndexRow
                 : 0;
    }
    // An index's row: its value or a field's stored value, for the engine's own indexes of a scan
    // the stored values of the fields it matches, then the key.
    if (row.types.size() < 2 || !keyFits(row.types.size() - 1)) return 0;
    const std::optional<std::string_view> value = textOf(0);
    const bool indexValueFits = !form.indexed.empty() && (!value || utf8Length(*value) <= form.longestIndex);
    return ScanIndexRow | (indexValueFits ? IndexRow : 0);
  }

  // What the rows of one page fit: for each layout (8 bits from bit 8 * its place) the forms
  // every row fits, and the number of columns they all have (0 before the first).
  struct PageRows {
    uint32_t forms = ~0u;
    uint16_t columns = 0;
  };
  // Whether the cells' rows fit a layout the earlier cells fit, each in one of the forms `wanted`,
  // and all of one page's rows of one number of columns and one form, as the rows of one tree
  // are; the layouts they do not fit are no longer possible.
  [[nodiscard]] bool judge(uint8_t kind, std::span<const ArrivingRow> rows, PageRows& page) {
    for (const ArrivingRow& row : rows)
      if (!judgeRow(kind, row, page)) return false;
    return true;
  }
  // One row so, in one of the forms `wanted`; `decoded` as formsOf takes it, for each layout.
  [[nodiscard]] bool judgeRow(uint8_t kind, const ArrivingRow& row, PageRows& page, uint8_t wanted = 0xFF,
                              const std::vector<std::optional<Record>>* decoded = nullptr) {
    if (row.types.size() > UINT16_MAX || (page.columns != 0 && row.types.size() != page.columns)) return false;
    page.columns = uint16_t(row.types.size());
    uint32_t fitting = 0;
    for (size_t i = 0; i < forms.size(); ++i) {
      const uint8_t fits = possible[i] ? uint8_t(formsOf(forms[i], kind, row, decoded ? &(*decoded)[i] : nullptr) & wanted) : 0;
      possible[i] = fits != 0;
      fitting |= uint32_t(fits) << (8 * i);
    }
    page.forms &= fitting;
    return page.forms != 0;
  }
};

namespace {

// The longest payload of a cell of a file of any of these layouts.
uint64_t longestPayloadOfAny(const std::vector<FileLayout>& layouts) {
  uint64_t longest = 0;
  for (const FileLayout& layout : layouts) longest = std::max(longest, longestPayloadOf(layout.templateText, layout.keyLength));
  return longest;
}

} // namespace

ArrivingDataFile::ArrivingDataFile(uint64_t size, const std::vector<FileLayout>& layouts, uint64_t rowsHeldAtOnce,
                                   const ArrivalKey* key)
    : ArrivingDataFile(size, longestPayloadOfAny(layouts)) {
  rowsHeldAtOnce_ = rowsHeldAtOnce;
  if (key && key->keyed()) tagging_ = std::make_unique<Tagging>(KeyedHash(key->bytes()));
  rows_ = std::make_unique<RowForms>();
  for (const FileLayout& layout : layouts) {
    RowForms::Form form;
    if (!Template::parse(layout.templateText, form.tmpl) || layout.keyLength <= 0) continue;
    form.slots = slotTypes(form.tmpl);
    form.indexed = indexedFields(form.tmpl);
    for (const int field : form.indexed)
      form.longestIndex = std::max(form.longestIndex, size_t(form.tmpl.fields[size_t(field - 1)].indexLength));
    form.layout = layout;
    rows_->longestKept = std::max(rows_->longestKept, 4 * std::max(form.longestIndex, size_t(layout.keyLength)) + 4);
    rows_->forms.push_back(std::move(form));
  }
  rows_->possible.assign(rows_->forms.size(), true);
  // A file of no layout the engine knows holds no row of one. (A page keeps 8 bits of forms for
  // each layout: a file's name stands for one or two.)
  refused_ = rows_->forms.empty() || rows_->forms.size() > kMostLayouts;
}

std::optional<uint64_t> ArrivingDataFile::tagOfPages() const {
  if (!tagging_ || refused_ || !declared_ || pagesTaken_ != declared_->pages) return std::nullopt;
  return tagging_->pages.value();
}

bool ArrivingDataFile::judgePage() {
  if (++pagesTaken_ > declared_->pages) return false;
  // SQLite's page at the lock byte is never written: nothing of it is judged, and no tree or list
  // may name it (it is none of theirs).
  if (pagesTaken_ == lockBytePage(declared_->pageSize)) {
    map_->pages.emplace_back();
    return true;
  }
  if (tagging_) tagging_->pages.add(page_);
  const auto* page = reinterpret_cast<const unsigned char*>(page_.data());
  if (!holdsAs(kindOfReserve(reserve_), page, page_.size(), pagesTaken_)) return false;
  const uint32_t usable = declared_->pageSize - reserve_;
  const uint32_t pages = declared_->pages;
  PageMap::Seen seen;
  seen.next = bigEndian32(page);
  seen.zeros = std::all_of(page, page + usable, [](unsigned char c) { return c == 0; });
  const uint32_t at = pagesTaken_ == 1 ? 100 : 0;
  NamedByCells named;
  if (isBTreePage(page, usable, at, pages, pagesTaken_ == 1) && readCells(page, usable, at, pages, longestPayload_, named)) {
    seen.btree = page[at];
    // Each row as it arrives (page 1's are the schema's, which holdsLayout judges): a page of a
    // b-tree's form is nothing else (below), so one row that fits no layout refuses the file.
    // What the page's rows fit is kept for `whole`, which knows the tree each page lies in.
    if (rows_ && pagesTaken_ != 1) {
      // Each cell's row read once, for its form and then its page's order and sums; the room is
      // reused from page to page (a file has millions of rows), never shrunk.
      thread_local std::vector<ArrivingRow> cellRows;
      if (cellRows.size() < named.payloads.size()) cellRows.resize(named.payloads.size());
      for (size_t i = 0; i < named.payloads.size(); ++i)
        if (!readRow(named.payloads[i].at, named.payloads[i].local, named.payloads[i].length, cellRows[i])) return false;
      const std::span<const ArrivingRow> cells(cellRows.data(), named.payloads.size());
      RowForms::PageRows rows;
      if (!rows_->judge(seen.btree, cells, rows)) return false;
      seen.columns = rows.columns;
      seen.forms = rows.forms;
      map_->tally(pagesTaken_, seen.btree, cells, seen);
    }
    // Page 1 and the meta table's root, a leaf holding its rows whole, are kept for holdsLayout.
    if (pagesTaken_ == 1) {
      firstPage_ = page_;
      metaRoot_ = named.metaRoot;
    } else if (pagesTaken_ == metaRoot_ && seen.btree == 13 && named.chains.empty()) {
      metaPage_ = page_;
    }
    // Each page a b-tree page names (a child, the first page of a chain, a root) is a page of its
    // own in a whole file, so they are fewer than its pages: what is kept for `whole` stays so.
    // (A page of a b-tree's form is nothing else in a file of fewer than 2^25 pages, as a
    // restore's are: its kind, read as the first byte of a next trunk or overflow page, names a
    // page past the file.)
    treeNames_ += named.children.size() + named.chains.size() + (named.roots ? named.roots->size() : 0);
    if (treeNames_ >= pages) return false;
    if (!named.children.empty()) map_->children.emplace(pagesTaken_, std::move(named.children));
    if (!named.chains.empty()) map_->chains.emplace(pagesTaken_, std::move(named.chains));
    seen.schemaRows = named.roots.has_value();
    if (named.roots && !named.roots->empty()) map_->roots.emplace(pagesTaken_, std::move(*named.roots));
  }
  seen.trunk = pagesTaken_ > 1 && isTrunkPage(page, usable, pages);
  // A trunk lists free pages, zeroed, never itself: a page listing one arrived otherwise is none
  // (`whole` refuses it as one) and its list is not kept. Lists kept name fewer than the pages.
  const uint32_t listed = seen.trunk && firstTrunk_ != 0 ? bigEndian32(page + 4) : 0;
  for (uint32_t i = 0; seen.trunk && i < listed; ++i) {
    const uint32_t leaf = bigEndian32(page + 8 + 4 * i);
    seen.trunk = leaf > pagesTaken_ || (leaf < pagesTaken_ && map_->pages[leaf].zeros);
  }
  if (seen.trunk && listed > 0) {
    if ((leavesKept_ += listed) >= pages) return false;
    std::vector<uint32_t>& kept = map_->leaves[pagesTaken_];
    for (uint32_t i = 0; i < listed; ++i) kept.push_back(bigEndian32(page + 8 + 4 * i));
  }
  map_->pages.push_back(seen);
  if (pagesTaken_ == 1) return seen.btree != 0;
  // A page of zeros, its reserve too, is a free page of a file without sums (the last page of an
  // overflow chain may be zeros before its reserve, so a page with a sum is not counted).
  if (std::all_of(page_.begin(), page_.end(), [](char c) { return c == 0; })) return ++zeroPages_ <= declared_->freePages;
  return seen.btree != 0 || seen.trunk ||
         // An overflow page: the next page of its chain, then the payload.
         isPageOrNone(seen.next, pages);
}

// The rows that run onto overflow pages, each put together from its cell and its chain's pages as
// they arrive in a further reading: by page, the row (from 1) and place in its chain of each
// overflow page, and the first row of each page whose cells begin chains.
struct ArrivingDataFile::Rereading {
  struct Row {
    uint8_t kind = 0;         // of its cell's page
    uint8_t form = 0;         // of the rows of its cell's tree (RowForm)
    uint32_t page = 0;        // its cell's
    uint32_t chain = 0;       // pages of its chain
    uint64_t missing = 0;     // pieces yet to arrive in this reading: its cell, its chain's pages
    uint64_t local = 0, length = 0; // of its payload, known once its cell arrived
    bool begun = false, leftOver = false, judged = false;
    // Its pieces as they arrived, each deflated alone (a row of one long uniform text packs as
    // tight as the archive did), and where each lies there by its place: its cell's part, then
    // its chain's pages.
    std::string packed;
    std::vector<std::pair<uint32_t, uint32_t>> pieces;
  };
  Rereading();
  ~Rereading();
  // `size` bytes deflated onto the end of `packed`; false when zlib fails.
  [[nodiscard]] bool pack(const unsigned char* bytes, size_t size, std::string& packed);
  // The `size` bytes deflated at `packed` into `out`, which holds as many as they were.
  [[nodiscard]] bool unpack(std::string_view packed, std::string& out);
  z_stream deflater{}, inflater{};
  bool zlibReady = false;
  std::vector<uint32_t> rowOf, placeOf;
  std::unordered_map<uint32_t, uint32_t> firstRowOn;
  std::vector<Row> rows{Row{}}; // [0] is none
  uint64_t unjudged = 0; // rows not yet judged whole
  uint64_t unjudgedBefore = 0; // as this reading began
  uint64_t held = 0;     // the bytes held for the rows under way, packed
  uint32_t page = 0;     // the pages of this reading
  std::string bytes;     // the page under way
};

ArrivingDataFile::Rereading::Rereading() {
  // Raw deflate at its fastest, each piece packed alone: a small hash table, which every piece
  // clears again, does for a page of one long text as well as a large one.
  zlibReady = deflateInit2(&deflater, 1, Z_DEFLATED, -15, 4, Z_DEFAULT_STRATEGY) == Z_OK;
  zlibReady = inflateInit2(&inflater, -15) == Z_OK && zlibReady;
}

ArrivingDataFile::Rereading::~Rereading() {
  deflateEnd(&deflater);
  inflateEnd(&inflater);
}

bool ArrivingDataFile::Rereading::pack(const unsigned char* bytes, size_t size, std::string& packed) {
  if (!zlibReady || deflateReset(&deflater) != Z_OK) return false;
  const size_t at = packed.size();
  packed.resize(at + deflateBound(&deflater, uLong(size)));
  deflater.next_in = const_cast<unsigned char*>(bytes);
  deflater.avail_in = uInt(size);
  deflater.next_out = reinterpret_cast<unsigned char*>(packed.data() + at);
  deflater.avail_out = uInt(packed.size() - at);
  const bool done = deflate(&deflater, Z_FINISH) == Z_STREAM_END;
  packed.resize(packed.size() - deflater.avail_out);
  return done;
}

bool ArrivingDataFile::Rereading::unpack(std::string_view packed, std::string& out) {
  if (!zlibReady || inflateReset(&inflater) != Z_OK) return false;
  inflater.next_in = reinterpret_cast<unsigned char*>(const_cast<char*>(packed.data()));
  inflater.avail_in = uInt(packed.size());
  inflater.next_out = reinterpret_cast<unsigned char*>(out.data());
  inflater.avail_out = uInt(out.size());
  return inflate(&inflater, Z_FINISH) == Z_STREAM_END && inflater.avail_out == 0;
}

bool ArrivingDataFile::rowsToReread() const {
  if (again_) return again_->unjudged > 0;
  return rows_ && map_ && std::any_of(map_->chains.begin(), map_->chains.end(), [](const auto& chains) { return chains.first != 1; });
}

bool ArrivingDataFile::takeAgain(const char* bytes, size_t size) {
  if (!again_) {
    const std::optional<Trees> trees = rows_ ? formsOfTrees() : std::nullopt;
    if (!trees || layoutsOfTrees(*trees) == 0) return false;
    again_ = std::make_unique<Rereading>();
    Rereading& again = *again_;
    again.rowOf.assign(size_t(declared_->pages) + 1, 0);
    again.placeOf.assign(size_t(declared_->pages) + 1, 0);
    for (const auto& [page, chains] : map_->chains) {
      if (page == 1) continue; // the schema's, which holdsLayout judges
      again.firstRowOn.emplace(page, uint32_t(again.rows.size()));
      for (const auto& [first, length] : chains) {
        const uint32_t row = uint32_t(again.rows.size());
        Rereading::Row& added = again.rows.emplace_back();
        added.kind = map_->pages[page].btree;
        added.form = trees->forms[page];
        added.page = page;
        added.chain = uint32_t(length);
        added.missing = length + 1;
        uint32_t at = first;
        for (uint32_t place = 0; place < length; ++place, at = map_->pages[at].next) {
          again.rowOf[at] = row;
          again.placeOf[at] = place;
        }
      }
    }
    again.unjudged = again.unjudgedBefore = again.rows.size() - 1;
  }
  Rereading& again = *again_;
  if (size > 0 && again.page == declared_->pages && again.bytes.empty()) {
    // A further reading, of the rows the earlier ones left. Each reading judges at least the
    // first row it puts together, so one that judged none would be followed by the same.
    if (again.unjudged == 0 || again.unjudged == again.unjudgedBefore) return false;
    again.unjudgedBefore = again.unjudged;
    for (Rereading::Row& row : again.rows) {
      row.begun = row.leftOver = false;
      row.missing = row.chain + 1;
    }
    again.held = 0;
    again.page = 0;
  }
  while (size > 0) {
    if (again.page == declared_->pages) return false; // more than the pages judged
    const size_t part = std::min(size, declared_->pageSize - again.bytes.size());
    again.bytes.append(bytes, part);
    bytes += part;
    size -= part;
    if (again.bytes.size() < declared_->pageSize) break;
    ++again.page;
    if (!judgePageAgain()) return false;
    again.bytes.clear();
  }
  return true;
}

bool ArrivingDataFile::judgePageAgain() {
  Rereading& again = *again_;
  const uint32_t usable = declared_->pageSize - reserve_;
  const auto* page = reinterpret_cast<const unsigned char*>(again.bytes.data());
  // A piece of row `row`, at `place` in it (0 its cell's part, then its chain's pages), packed as it
  // comes; the row is judged once every piece came.
  const auto take = [&](uint32_t row, const unsigned char* piece, uint64_t size, uint32_t place) {
    Rereading::Row& r = again.rows[row];
    if (r.judged) return true; // by an earlier reading
    if (!r.begun) {
      // A row begun once the rows held have reached the most at once is left to a later
      // reading; the first begun is always put together, however long.
      r.begun = true;
      r.leftOver = again.held > 0 && again.held >= rowsHeldAtOnce_;
      if (!r.leftOver) {
        r.pieces.assign(size_t(r.chain) + 1, {0, 0});
        again.held += r.pieces.size() * sizeof r.pieces[0];
      }
    }
    if (r.leftOver) return true;
    const size_t at = r.packed.size();
    if (!again.pack(piece, size_t(size), r.packed)) return false;
    r.pieces[place] = {uint32_t(at), uint32_t(r.packed.size() - at)};
    again.held += r.packed.size() - at;
    if (--r.missing > 0) return true;
    const bool fits = judgeRowAgain(row);
    again.held -= r.packed.size() + r.pieces.size() * sizeof r.pieces[0];
    std::string().swap(r.packed);
    std::vector<std::pair<uint32_t, uint32_t>>().swap(r.pieces);
    r.judged = true;
    // Once the last row is judged whole, the indexes' rows add up as their records' do, or not.
    if (--again.unjudged == 0 && fits) {
      const std::optional<Trees> trees = formsOfTrees();
      return trees && layoutsOfTrees(*trees) != 0;
    }
    return fits;
  };
  if (const uint32_t row = again.rowOf[again.page]; row != 0)
    return take(row, page + 4, usable - 4, again.placeOf[again.page] + 1);
  const auto first = again.firstRowOn.find(again.page);
  if (first == again.firstRowOn.end()) return true;
  // The page's cells, read as at its first arrival: those that begin chains, in order.
  NamedByCells named;
  if (!readCells(page, usable, 0, declared_->pages, longestPayload_, named)) return false;
  uint32_t row = first->second;
  for (const NamedByCells::Payload& payload : named.payloads) {
    if (payload.local == payload.length) continue;
    Rereading::Row& r = again.rows[row];
    r.local = payload.local;
    r.length = payload.length;
    if (!take(row++, payload.at, payload.local, 0)) return false;
  }
  return true;
}

bool ArrivingDataFile::judgeRowAgain(uint32_t row) {
  Rereading& again = *again_;
  Rereading::Row& r = again.rows[row];
  const uint32_t usable = declared_->pageSize - reserve_;
  // Its cell's part: the row's header, and the values it places.
  std::string piece(size_t(r.local), '\0');
  const auto packedAt = [&](uint32_t place) {
    return std::string_view(r.packed).substr(r.pieces[place].first, r.pieces[place].second);
  };
  if (!again.unpack(packedAt(0), piece)) return false;
  const auto* cell = reinterpret_cast<const unsigned char*>(piece.data());
  ArrivingRow header;
  if (!readRow(cell, r.local, r.length, header)) return false;
  const size_t columns = header.types.size();
  int length = 0;
  std::vector<uint64_t> starts{readVarint(cell, cell + r.local, length)};
  for (const uint64_t type : header.types) starts.push_back(starts.back() + serialSize(type));
  // The row as a stream: each value kept as far as it can be one the engine writes (a key or an
  // index value; one longer is kept a byte longer than that, which no such value matches), but a
  // record, which each layout's stream reads for its index values alone.
  const bool record = columns >= 2 && header.blob(1);
  std::vector<std::string> kept(columns);
  std::vector<RecordStream> streams;
  for (const RowForms::Form& form : rows_->forms) {
    std::vector<size_t> wanted;
    for (const int field : form.indexed) wanted.push_back(firstSlotOf(form.tmpl, field));
    if (record) streams.emplace_back(form.slots, std::move(wanted), 4 * form.longestIndex + 4);
  }
  uint64_t at = 0;
  size_t column = 0;
  const auto feed = [&](const unsigned char* bytes, uint64_t size) {
    while (size > 0) {
      while (column < columns && at >= starts[column + 1]) ++column;
      if (column == columns) return;
      const uint64_t step = std::min(size, at < starts[0] ? starts[0] - at : starts[column + 1] - at);
      if (at >= starts[0] && record && column == 1) {
        for (RecordStream& stream : streams) stream.take(bytes, size_t(step));
      } else if (at >= starts[0] && kept[column].size() <= rows_->longestKept) {
        kept[column].append(reinterpret_cast<const char*>(bytes), size_t(std::min<uint64_t>(step, rows_->longestKept + 1 - kept[column].size())));
      }
      bytes += step;
      size -= step;
      at += step;
    }
  };
  feed(cell, r.local);
  for (uint32_t place = 1; place <= r.chain; ++place) {
    piece.assign(usable - 4, '\0');
    if (!again.unpack(packedAt(place), piece)) return false;
    feed(reinterpret_cast<const unsigned char*>(piece.data()), std::min<uint64_t>(usable - 4, r.length - at));
  }
  ArrivingRow condensed{header.types, {}};
  for (size_t i = 0; i < columns; ++i)
    condensed.values.push_back(record && i == 1 ? std::nullopt : std::optional<std::string_view>(kept[i]));
  std::vector<std::optional<Record>> decoded(rows_->forms.size());
  for (size_t i = 0; i < streams.size(); ++i)
    if (Record whole; streams[i].finish(whole)) decoded[i] = std::move(whole);
  RowForms::PageRows alone;
  if (!rows_->judgeRow(r.kind, condensed, alone, r.form, record ? &decoded : nullptr)) return false;
  map_->tallyRow(condensed, map_->pages[r.page], false, true);
  return true;
}

bool ArrivingDataFile::whole() const {
  const std::optional<Trees> trees = formsOfTrees();
  return trees && (!rows_ || layoutsOfTrees(*trees) != 0);
}

uint32_t ArrivingDataFile::layoutsOfTrees(const Trees& trees) const {
  uint32_t left = 0;
  for (size_t i = 0; i < rows_->forms.size(); ++i)
    if (rows_->possible[i]) left |= 1u << i;
  for (size_t page = 1; page < trees.forms.size() && left != 0; ++page) {
    const PageMap::Seen& seen = map_->pages[page];
    if (trees.forms[page] == 0 || seen.columns == 0) continue;
    for (size_t i = 0; i < rows_->forms.size(); ++i)
      if (((seen.forms >> (8 * i)) & trees.forms[page]) == 0) left &= ~(1u << i);
  }
  if (rowsToReread()) return left;
  // Each index holds a row for each record, and the rows' values and keys are the records' as a
  // whole (a row dropped, changed, or naming no record changes its sum): one of the engine's own
  // in key order by the keys alone, any other by its first value and the key, its field's column
  // of the records table. The sums are of a hash the file cannot know beforehand.
  for (size_t i = 0; i < rows_->forms.size(); ++i) {
    const std::vector<int>& indexed = rows_->forms[i].indexed;
    for (const Trees::Index& index : trees.indexes) {
      bool agrees = index.rows == map_->records;
      if (agrees && index.tree.form == ScanIndexRow) {
        agrees = index.keySum == map_->recordKeys;
      } else if (agrees) {
        const auto field = std::find(indexed.begin(), indexed.end(), int(index.tree.field));
        const size_t column = 2 + size_t(field - indexed.begin());
        agrees = field != indexed.end() &&
                 index.pairSum == (column < map_->recordPairs.size() ? map_->recordPairs[column] : 0);
      }
      if (!agrees) left &= ~(1u << i);
    }
  }
  return left;
}

// The pages of a whole file, each given its one part as formsOfTrees finds it: page 1 the
// schema's root, the lock-byte page none, every other in the free list or in one tree.
struct ArrivingDataFile::Placing {
  const PageMap& map;
  const uint32_t pages;
  std::vector<bool> placed;
  Trees trees;
  std::vector<uint8_t> orders;      // of each page of an index tree
  std::vector<SchemaTree> roots;    // of the trees the schema names

  Placing(const PageMap& m, uint32_t pageCount, uint32_t pageSize) : map(m), pages(pageCount), placed(size_t(pageCount) + 1, false) {
    placed[1] = true;
    if (const uint32_t lockByte = lockBytePage(pageSize); lockByte <= pages) placed[lockByte] = true;
    trees.forms.assign(size_t(pages) + 1, 0);
    orders.assign(size_t(pages) + 1, 0);
  }

  // A page given its part: false for one outside the file or given one already.
  [[nodiscard]] bool place(uint32_t page) {
    if (page < 2 || page > pages || placed[page]) return false;
    placed[page] = true;
    return true;
  }
  [[nodiscard]] bool everyPagePlaced() const {
    return std::all_of(placed.begin() + 1, placed.end(), [](bool one) { return one; });
  }

  // The free list: trunks from the header's first on, each listing free pages the engine's SQLite
  // zeroed, `freePages` in all.
  [[nodiscard]] bool freeList(uint32_t firstTrunk, uint64_t freePages) {
    uint64_t free = 0;
    for (uint32_t trunk = firstTrunk; trunk != 0; trunk = map.pages[trunk].next) {
      if (!place(trunk) || !map.pages[trunk].trunk) return false;
      ++free;
      const auto listed = map.leaves.find(trunk);
      if (listed == map.leaves.end()) continue;
      for (const uint32_t leaf : listed->second) {
        if (!place(leaf) || !map.pages[leaf].zeros) return false;
        ++free;
      }
    }
    return free == freePages;
  }

  static bool isTable(uint8_t kind) { return kind == 5 || kind == 13; }

  // A b-tree from its root: every page of the root's kind of tree (table or index), no deeper
  // than SQLite reads, and the overflow chains of its cells, each exactly as long as its payload
  // needs. The schema's own tree (`schema`) gives the roots of the others.
  [[nodiscard]] bool tree(const SchemaTree& tree, bool schema) {
    Trees::Index index{tree};
    const bool table = isTable(map.pages[tree.root].btree);
    std::vector<std::pair<uint32_t, uint32_t>> pending{{tree.root, 1}}; // a page and its depth
    while (!pending.empty()) {
      const auto [page, depth] = pending.back();
      pending.pop_back();
      const PageMap::Seen& seen = map.pages[page];
      if (seen.btree == 0 || isTable(seen.btree) != table) return false;
      if (!schema && !rowsOfTheTree(tree, page, table, index)) return false;
      if (const auto children = map.children.find(page); children != map.children.end())
        for (const uint32_t child : children->second) {
          if (depth == kDeepestTree || !place(child)) return false;
          pending.emplace_back(child, depth + 1);
        }
      if (const auto chains = map.chains.find(page); chains != map.chains.end())
        for (const auto& [first, length] : chains->second)
          if (!chain(first, length)) return false;
      if (schema && seen.btree == 13) {
        if (!seen.schemaRows) return false;
        if (const auto named = map.roots.find(page); named != map.roots.end())
          roots.insert(roots.end(), named->second.begin(), named->second.end());
      }
    }
    if (!schema && !table && (tree.form == IndexRow || tree.form == ScanIndexRow)) trees.indexes.push_back(index);
    return true;
  }

  // Every row of a tree's page is of the tree's one form (the layout sets the columns of those of
  // the tables, the index's name those of an index), whatever the row alone could pass for, each
  // after the one before in the tree's order; what they add up to goes to `index`.
  [[nodiscard]] bool rowsOfTheTree(const SchemaTree& tree, uint32_t page, bool table, Trees::Index& index) {
    const PageMap::Seen& seen = map.pages[page];
    trees.forms[page] = tree.form;
    if (tree.columns != 0 && seen.columns != 0 && seen.columns != tree.columns) return false;
    if ((seen.ordered & tree.order) == 0) return false;
    if (!table) orders[page] = tree.order;
    index.rows += seen.indexRows;
    index.pairSum += seen.pairSum;
    index.keySum += seen.keySum;
    return true;
  }

  // An overflow chain from `first`, exactly `length` pages long.
  [[nodiscard]] bool chain(uint32_t first, uint64_t length) {
    uint32_t at = first;
    for (uint64_t i = 0; i < length; ++i) {
      if (!place(at)) return false;
      const uint32_t next = map.pages[at].next;
      if ((i + 1 == length) != (next == 0)) return false;
      at = next;
    }
    return true;
  }

  // The key kept of the first or last row under `page` of an index tree, found down its first or
  // last children; nothing where none was kept. The pages are those of trees by now, each in
  // one, none deeper than kDeepestTree.
  [[nodiscard]] const std::string* end(uint32_t page, bool first) const {
    for (uint32_t depth = 0; depth <= kDeepestTree; ++depth) {
      if (map.pages[page].btree != 2) {
        const auto kept = map.keys.find(page);
        if (kept == map.keys.end() || kept->second.empty()) return nullptr;
        return first ? &kept->second.front() : &kept->second.back();
      }
      const std::vector<uint32_t>& children = map.children.at(page);
      page = first && children.size() > 1 ? children[1] : children[0];
    }
    return nullptr;
  }

  // Every row of an index tree holds its place in the whole tree: the rows under a child of an
  // inner page lie between the page's rows before and after it. With each page's own rows in
  // order, every row is after the one before in the tree.
  [[nodiscard]] bool childrenBetweenTheirParentsRows() const {
    const auto before = [](const std::string* a, const std::string& b, uint8_t order) {
      if (!a) return true;
      const int c = compareOrderKeys(*a, b, order);
      return c < 0 || c == 2;
    };
    for (const auto& [page, children] : map.children) {
      const auto kept = map.keys.find(page);
      if (orders[page] == 0 || map.pages[page].btree != 2 || kept == map.keys.end() ||
          kept->second.size() + 1 != children.size())
        continue;
      // Its children: the right one first, then each cell's, in the cells' order.
      const std::vector<std::string>& keys = kept->second;
      for (size_t i = 0; i < keys.size(); ++i) {
        const std::string* after = end(i + 2 < children.size() ? children[i + 2] : children[0], true);
        if (!before(end(children[i + 1], false), keys[i], orders[page]) || (after && !before(&keys[i], *after, orders[page])))
          return false;
      }
    }
    return true;
  }
};

std::optional<ArrivingDataFile::Trees> ArrivingDataFile::formsOfTrees() const {
  if (refused_ || !declared_ || !map_ || pagesTaken_ != declared_->pages || !page_.empty()) return std::nullopt;
  Placing placing(*map_, declared_->pages, declared_->pageSize);
  if (!placing.freeList(firstTrunk_, declared_->freePages)) return std::nullopt;
  if (!Placing::isTable(map_->pages[1].btree) || !placing.tree(SchemaTree{1}, true)) return std::nullopt;
  // `roots` grows no more once the schema's tree is placed.
  for (const SchemaTree& root : placing.roots)
    if (!placing.place(root.root) || !placing.tree(root, false)) return std::nullopt;
  if (!placing.everyPagePlaced() || !placing.childrenBetweenTheirParentsRows()) return std::nullopt;
  return std::move(placing.trees);
}

bool ArrivingDataFile::holdsLayout(const std::string& templateText, int keyLength) const {
  if (!declared_ || firstPage_.empty() || metaPage_.empty()) return false;
  // Judged against layouts, the file's rows, each in its tree, must fit this one.
  if (rows_) {
    const std::optional<Trees> trees = formsOfTrees();
    const uint32_t left = trees ? layoutsOfTrees(*trees) : 0;
    bool fits = false;
    for (size_t i = 0; i < rows_->forms.size(); ++i)
      fits = fits || ((left >> i & 1) != 0 && rows_->forms[i].layout.templateText == templateText &&
                      rows_->forms[i].layout.keyLength == keyLength);
    if (!fits) return false;
  }
  // SQLite reads the schema and the meta table from a mapping of the file's size holding those
  // two pages alone: the roots the schema names lie within it, and only those pages are touched
  // (anything beyond reads as damaged), so the rest costs no memory.
  const size_t pageSize = declared_->pageSize;
  const size_t size = size_t(declared_->pages) * pageSize;
  void* area = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (area == MAP_FAILED) return false;
  auto* bytes = static_cast<unsigned char*>(area);
  std::memcpy(bytes, firstPage_.data(), pageSize);
  std::memcpy(bytes + size_t(metaRoot_ - 1) * pageSize, metaPage_.data(), pageSize);
  bytes[DatabaseHeader::kWriteVersionAt] = bytes[DatabaseHeader::kReadVersionAt] = 1; // the rollback journal's format, never a write-ahead log
  sqlite3* db = nullptr;
  bool holds = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
               registerEngineSql(db) == SQLITE_OK &&
               sqlite3_deserialize(db, "main", bytes, sqlite3_int64(size), sqlite3_int64(size), SQLITE_DESERIALIZE_READONLY) ==
                   SQLITE_OK;
  int givenKeyLength = keyLength, metaKeyLength = 0;
  std::string givenTemplate = templateText, metaTemplate;
  holds = holds && checkOwnSchema(db, givenKeyLength, givenTemplate, true) == Ok &&
          readMeta(db, metaKeyLength, metaTemplate) && metaKeyLength == keyLength && metaTemplate == templateText;
  sqlite3_close_v2(db);
  ::munmap(area, size);
  return holds;
}

uint64_t longestPayloadOf(const std::string& templateText, int keyLength) {
  Template tmpl;
  if (!Template::parse(templateText, tmpl) || keyLength <= 0) return 0;
  // SQLite's record: its header (a length of at most 9 bytes for itself and for each column),
  // then the key, the record and the index values.
  const std::vector<int> indexed = indexedFields(tmpl);
  uint64_t longest = 9 * (indexed.size() + 3) + 4 * uint64_t(keyLength) + kLongestStoredRecord;
  for (const int field : indexed) longest += 4 * uint64_t(tmpl.fields[size_t(field - 1)].indexLength);
  return longest;
}

} // namespace isam
