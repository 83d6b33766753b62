// A data file judged as it arrives from outside, before any of it is written: every page of the
// engine's own files has its one part in the file (b-tree pages, overflow chains, free-list
// trunks and their zeroed free pages), in the format with sums and without; a page that nothing
// in the file places, or not as its form says, is refused whatever its first bytes look like.
#include "isam/arriving_data_file.h"
#include "isam/file_check.h"
#include "isam/internal.h"
#include "isam_test_util.h"
#include "support/planted_journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>

using isamtest::TempDir;

namespace {

constexpr uint32_t kArrivingPage = 4096;

uint32_t arrivingNumber(const std::string& bytes, size_t at) {
  return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
         uint32_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]);
}

void setArrivingNumber(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char(value >> (24 - 8 * i));
}

// An engine file of records long enough to run onto overflow pages, a third of them deleted so
// that it keeps free pages: every part a page of a data file can have.
std::string arrivingEngineFile(const TempDir& dir, bool sums) {
  isam::detail::setPageChecksums(sums);
  const std::string path = dir.file(sums ? "consegne" : "consegne_senza_somme");
  EXPECT_EQ(VmxCreate(path, 8, 0, 0, 0, "x6$,$,#"), 0);
  int32_t h = 0;
  EXPECT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  EXPECT_EQ(isam::beginTransaction(h), 0);
  for (int i = 1; i <= 600; ++i)
    EXPECT_EQ(VmxPut(h, isamtest::numberedKey(i),
                     {"C" + std::to_string(i % 7), std::string(size_t(200 + i * 37 % 9000), char('a' + i % 26)), i * 1.5},
                     1),
              0);
  for (int i = 1; i <= 600; i += 3) EXPECT_EQ(VmxDelete(h, isamtest::numberedKey(i)), 0);
  EXPECT_EQ(isam::commitTransaction(h), 0);
  EXPECT_EQ(VmxClose(h), 0);
  isam::detail::setPageChecksums(true);
  std::ifstream in(path + ".ISD", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The longest payload of the engine files made here.
const uint64_t kArrivingLongest = isam::longestPayloadOf("x6$,$,#", 8);

// Whether the bytes pass as they arrive, in pieces that fall across pages, and then as a whole.
bool arrivesWhole(const std::string& bytes, uint64_t longestPayload = kArrivingLongest) {
  isam::ArrivingDataFile judged(bytes.size(), longestPayload);
  for (size_t at = 0; at < bytes.size(); at += 1000)
    if (!judged.take(bytes.data() + at, std::min<size_t>(1000, bytes.size() - at))) return false;
  return judged.whole();
}

void restamp(std::string& bytes, uint32_t page, bool sums) {
  if (sums)
    isam::detail::stampPageChecksum(reinterpret_cast<unsigned char*>(bytes.data()) + size_t(page - 1) * kArrivingPage,
                                    kArrivingPage, page);
}

} // namespace

TEST(ArrivingDataFile, TheEnginesOwnFilesPassAndAPageNothingPlacesIsRefused) {
  for (const bool sums : {true, false}) {
    SCOPED_TRACE(sums ? "with sums" : "without sums");
    TempDir dir;
    const std::string file = arrivingEngineFile(dir, sums);
    ASSERT_EQ(arrivingNumber(file, 16) >> 16, kArrivingPage);
    const uint32_t firstTrunk = arrivingNumber(file, 32);
    ASSERT_NE(firstTrunk, 0u) << "the deletions left free pages";
    const std::string trunk = file.substr(size_t(firstTrunk - 1) * kArrivingPage, kArrivingPage);
    ASSERT_GT(arrivingNumber(trunk, 4), 0u) << "the trunk lists free pages";
    const uint32_t freePage = arrivingNumber(trunk, 8);
    const std::string isd = dir.file(sums ? "consegne.ISD" : "consegne_senza_somme.ISD");
    const std::vector<int> overflow = isamtest::pagesOf(isd, "records", "overflow");
    ASSERT_FALSE(overflow.empty()) << "the long records run onto overflow pages";
    // A page of a chain that goes on to another.
    uint32_t linked = 0;
    for (const int page : overflow)
      if (arrivingNumber(file, size_t(page - 1) * kArrivingPage) != 0) linked = uint32_t(page);
    ASSERT_NE(linked, 0u);

    EXPECT_TRUE(arrivesWhole(file));
    struct Case {
      const char* what;
      std::function<void(std::string&)> change;
    } cases[] = {
        {"a free page holding junk",
         [&](std::string& bytes) {
           bytes[size_t(freePage - 1) * kArrivingPage + 100] = 'x';
           restamp(bytes, freePage, sums);
         }},
        {"an overflow chain cut short",
         [&](std::string& bytes) {
           setArrivingNumber(bytes, size_t(linked - 1) * kArrivingPage, 0);
           restamp(bytes, linked, sums);
         }},
        {"one free page more declared than the free list holds",
         [&](std::string& bytes) {
           setArrivingNumber(bytes, 36, arrivingNumber(bytes, 36) + 1);
           restamp(bytes, 1, sums);
         }},
        {"a page of an overflow page's form that nothing names",
         [&](std::string& bytes) {
           std::string junk(kArrivingPage, '\0');
           junk.replace(4, 11, "di nessuno!");
           bytes += junk;
           const uint32_t pages = arrivingNumber(bytes, 28) + 1;
           setArrivingNumber(bytes, 28, pages);
           restamp(bytes, 1, sums);
           restamp(bytes, pages, sums);
         }},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      std::string changed = file;
      c.change(changed);
      EXPECT_FALSE(arrivesWhole(changed));
    }
  }
}

namespace {

// Files made by hand, 512-byte pages without sums: page 1 the schema, naming one table whose root
// is page 2, then the pages given.
constexpr uint32_t kCraftedPage = 512;

void setBigEndian16(std::string& bytes, size_t at, uint32_t value) {
  bytes[at] = char(value >> 8);
  bytes[at + 1] = char(value);
}

// A b-tree page of `kind` whose header begins at `at`, its cells laid from the end of the page
// down and pointed to in order.
std::string treePage(uint8_t kind, const std::vector<std::string>& cells, uint32_t right = 0, size_t at = 0) {
  std::string page(kCraftedPage, '\0');
  const bool inner = kind == 2 || kind == 5;
  const size_t pointers = at + (inner ? 12 : 8);
  size_t content = kCraftedPage;
  for (size_t i = 0; i < cells.size(); ++i) {
    content -= cells[i].size();
    page.replace(content, cells[i].size(), cells[i]);
    setBigEndian16(page, pointers + 2 * i, uint32_t(content));
  }
  page[at] = char(kind);
  setBigEndian16(page, at + 3, uint32_t(cells.size()));
  setBigEndian16(page, at + 5, uint32_t(content));
  if (inner) setArrivingNumber(page, at + 8, right);
  return page;
}

std::string craftedFile(const std::vector<std::string>& pages) {
  // The schema's row of table "t": type, name, table, root page 2, its SQL.
  const std::string sql = "CREATE TABLE t(x)";
  std::string row = {6, 23, 15, 15, 1, char(13 + 2 * sql.size())};
  row += "tablett";
  row += '\2';
  row += sql;
  std::string file = treePage(13, {std::string{char(row.size()), 1} + row}, 0, 100);
  file.replace(0, 16, std::string("SQLite format 3\0", 16));
  setBigEndian16(file, 16, kCraftedPage);
  file[18] = file[19] = 1;
  file[21] = 64;
  file[22] = file[23] = 32;
  setArrivingNumber(file, 28, uint32_t(pages.size() + 1));
  setArrivingNumber(file, 44, 4);
  setArrivingNumber(file, 56, 1);
  for (const std::string& page : pages) file += page;
  return file;
}

// The page (from 1) at whose arrival the check refuses the bytes, fed to it page by page; 0 when
// it takes them all.
uint32_t pageRefusedAt(const std::string& bytes, uint64_t longestPayload = kArrivingLongest) {
  isam::ArrivingDataFile judged(bytes.size(), longestPayload);
  if (!judged.take(bytes.data(), 100)) return 1;
  const size_t pageSize = arrivingNumber(bytes, 16) >> 16;
  for (size_t at = 100; at < bytes.size(); at = (at / pageSize + 1) * pageSize)
    if (!judged.take(bytes.data() + at, (at / pageSize + 1) * pageSize - at)) return uint32_t(at / pageSize + 1);
  return 0;
}

// A table leaf's cell of row `id` holding a record of one small number.
std::string rowCell(uint8_t id) { return std::string{3, char(id), 2, 1, 5}; }

// A table leaf's cell of row 1 whose payload of 547 bytes runs onto one overflow page, `overflow`,
// past the 39 the cell holds on a page of 512 bytes.
std::string overflowingCell(uint32_t overflow) {
  std::string cell = std::string{'\x84', '\x23', 1} + std::string(39, 'n') + std::string(4, '\0');
  setArrivingNumber(cell, cell.size() - 4, overflow);
  return cell;
}

// A tree of `levels` pages from its root at page 2 down to the deepest leaf: each inner page's
// cell names a leaf, its right child the inner page below (the deepest leaf at the bottom).
std::vector<std::string> deepTree(uint32_t levels) {
  std::vector<std::string> pages;
  for (uint32_t level = 1; level < levels; ++level) {
    const uint32_t page = 2 * level;
    std::string cell(4, '\0');
    setArrivingNumber(cell, 0, page + 1);
    cell += char(level);
    pages.push_back(treePage(5, {cell}, page + 2));
    pages.push_back(treePage(13, {rowCell(uint8_t(level))}));
  }
  pages.push_back(treePage(13, {rowCell(uint8_t(levels))}));
  return pages;
}

} // namespace

// What SQLite itself finds damaged on a page is refused as the page arrives, before anything of
// the file is kept for it: cell pointers that name one cell, cells that share bytes with each
// other or with a free block, a payload longer than the file. So is a file of auto-vacuum, whose
// pointer-map pages the engine never writes.
TEST(ArrivingDataFile, APageSQLiteWouldFindDamagedIsRefusedAsItArrives) {
  const std::string good = craftedFile({treePage(13, {rowCell(1), rowCell(2), rowCell(3)})});
  ASSERT_EQ(pageRefusedAt(good), 0u);
  ASSERT_TRUE(arrivesWhole(good));
  const size_t second = kCraftedPage; // page 2 of `good`
  const uint32_t firstCell = arrivingNumber(good, second + 8) >> 16;
  struct Case {
    const char* what;
    std::function<void(std::string&)> change;
    uint32_t refusedAt;
  } cases[] = {
      {"three cell pointers naming one cell",
       [&](std::string& bytes) {
         setBigEndian16(bytes, second + 10, firstCell);
         setBigEndian16(bytes, second + 12, firstCell);
       },
       2},
      {"two cells that share a byte", [&](std::string& bytes) { setBigEndian16(bytes, second + 10, firstCell + 1); }, 2},
      {"a free block over cells",
       [&](std::string& bytes) {
         const uint32_t block = firstCell - 30; // past the pointers, before the cells
         setBigEndian16(bytes, second + 1, block);
         setBigEndian16(bytes, second + 5, block);
         setBigEndian16(bytes, second + block + 2, 32);
       },
       2},
      {"a payload of nearly 2^64 bytes, which no chain of the file holds",
       [&](std::string& bytes) {
         bytes.replace(second, kCraftedPage,
                       treePage(13, {std::string(9, '\xff') + '\1' + std::string(kCraftedPage - 20, '\0')}));
       },
       2},
      {"auto-vacuum's largest root page", [&](std::string& bytes) { setArrivingNumber(bytes, 52, 2); }, 1},
      {"incremental vacuum", [&](std::string& bytes) { setArrivingNumber(bytes, 64, 1); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string changed = good;
    c.change(changed);
    EXPECT_EQ(pageRefusedAt(changed), c.refusedAt);
  }
}

// What the check keeps for its judgement of the whole stays below one page number for each page
// of the file, however the pages name others: many pages that all name one cell are refused at the
// first of them, and pages of distinct cells that all name one child page once they name more
// pages than the file holds.
TEST(ArrivingDataFile, WhatIsKeptStaysBelowAPageNumberForEachPage) {
  constexpr uint32_t Pages = 1000;
  std::vector<std::string> oneCell;
  for (uint32_t page = 2; page <= Pages; ++page) {
    std::string leaf = treePage(13, {overflowingCell(3)});
    for (int pointer = 1; pointer < 150; ++pointer) setBigEndian16(leaf, 8 + 2 * size_t(pointer), arrivingNumber(leaf, 8) >> 16);
    setBigEndian16(leaf, 3, 150);
    oneCell.push_back(leaf);
  }
  EXPECT_EQ(pageRefusedAt(craftedFile(oneCell)), 2u);

  // An inner table page holds at most (512 - 12) / 7 = 71 cells of a child and a one-byte row id.
  std::vector<std::string> oneChild;
  std::vector<std::string> cells;
  for (uint8_t id = 1; id <= 71; ++id) cells.push_back(std::string{0, 0, 0, 3, char(id)});
  for (uint32_t page = 2; page <= Pages; ++page) oneChild.push_back(treePage(5, cells, 3));
  const uint32_t refusedAt = pageRefusedAt(craftedFile(oneChild));
  EXPECT_GE(refusedAt, 2u);
  EXPECT_LE(refusedAt, 2 + Pages / 71);
}

// SQLite reads a tree of 20 pages from its root to a leaf and no deeper: the check takes the one
// and refuses the other before anything is written.
TEST(ArrivingDataFile, ATreeDeeperThanSQLiteReadsIsRefused) {
  TempDir dir;
  for (const uint32_t levels : {20u, 21u}) {
    SCOPED_TRACE(levels);
    const std::string file = craftedFile(deepTree(levels));
    const std::string path = dir.file("albero" + std::to_string(levels) + ".db");
    std::ofstream(path, std::ios::binary) << file;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM t", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    EXPECT_EQ(rc, levels == 20 ? SQLITE_OK : SQLITE_CORRUPT);
    EXPECT_EQ(arrivesWhole(file), levels == 20);
  }
}

// The engine's files keep their free pages zeroed whatever the SQLite build's default, so that
// they pass the check; junk on a free page is refused all the same (above).
TEST(ArrivingDataFile, TheEnginesFilesPassWhateverTheBuildsDefault) {
  for (const bool thisBuild : {true, false}) {
    SCOPED_TRACE(thisBuild ? "this build's default" : "the other way");
    const isamtest::PragmasAtOpen build(thisBuild ? "" : isamtest::PragmasAtOpen::otherBuild());
    for (const bool sums : {true, false}) {
      TempDir dir;
      EXPECT_TRUE(arrivesWhole(arrivingEngineFile(dir, sums)));
    }
  }
}

// Pages of a trunk's form, each listing as many pages as one of 512 bytes holds, half the file
// declared free: without a free list in the header nothing lists free pages, and the header is
// refused; with one, what the trunks list is kept only until it names as many pages as the file
// holds, far from the end of the file.
TEST(ArrivingDataFile, WhatTrunksListIsKeptBelowAPageNumberForEachPage) {
  constexpr uint32_t Pages = 1000;
  constexpr uint32_t Listed = kCraftedPage / 4 - 2;
  std::vector<std::string> trunks;
  for (uint32_t page = 2; page <= Pages; ++page) {
    std::string trunk(kCraftedPage, '\0');
    setArrivingNumber(trunk, 0, page < Pages ? page + 1 : 0);
    setArrivingNumber(trunk, 4, Listed);
    for (uint32_t i = 0; i < Listed; ++i) setArrivingNumber(trunk, 8 + 4 * i, std::min(page + 1 + i, Pages));
    trunks.push_back(trunk);
  }
  for (const uint32_t firstTrunk : {0u, 2u}) {
    SCOPED_TRACE(firstTrunk == 0 ? "no free list" : "a free list from page 2");
    std::string file = craftedFile(trunks);
    setArrivingNumber(file, 32, firstTrunk);
    setArrivingNumber(file, 36, Pages / 2);
    const uint32_t refusedAt = pageRefusedAt(file);
    EXPECT_GE(refusedAt, firstTrunk == 0 ? 1u : 2u);
    EXPECT_LE(refusedAt, firstTrunk == 0 ? 1u : 2 + Pages / Listed);
  }
}

// A file is judged to hold the engine's schema and meta rows for a layout: its own file passes for
// its template and key length, and not for a template indexed otherwise, nor for one of the same
// schema or another key length (the meta rows differ: another file's data under the same schema),
// and a database of another schema, or of the engine's with a table more, passes for none.
TEST(ArrivingDataFile, TheSchemaAndTheMetaRowsAreThoseOfOneLayout) {
  TempDir dir;
  const std::string own = arrivingEngineFile(dir, true);
  const auto withSql = [&](const std::string& name, const std::string& from, const char* sql) {
    const std::string path = dir.file(name);
    if (!from.empty()) std::ofstream(path, std::ios::binary) << from;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, isam::detail::vfsName()), SQLITE_OK);
    isam::detail::registerEngineSql(db);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close_v2(db);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const auto holdsLayout = [](const std::string& bytes, const std::string& templateText, int keyLength) {
    isam::ArrivingDataFile judged(bytes.size(), kArrivingLongest);
    return judged.take(bytes.data(), bytes.size()) && judged.holdsLayout(templateText, keyLength);
  };
  EXPECT_TRUE(holdsLayout(own, "x6$,$,#", 8));
  struct Case {
    const char* what;
    std::string bytes;
    const char* templateText;
    int keyLength;
  } cases[] = {
      {"a template of another field indexed", own, "x6$,x4$,#", 8},
      {"a template of a field less indexed", own, "$,$,#", 8},
      {"a template of the same schema", own, "x6$,#,#", 8},
      {"another key length", own, "x6$,$,#", 9},
      {"its meta rows changed", withSql("meta.db", own, "UPDATE meta SET value = 'x6$,#,#' WHERE name = 'template'"),
       "x6$,$,#", 8},
      {"a table more", withSql("in_piu.db", own, "CREATE TABLE altro(x)"), "x6$,$,#", 8},
      {"another schema", withSql("altro.db", "", "CREATE TABLE records(k TEXT PRIMARY KEY, d BLOB)"), "x6$,$,#", 8},
      {"the first page cut short", own.substr(0, 2000), "x6$,$,#", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(holdsLayout(c.bytes, c.templateText, c.keyLength));
  }
}

// A cell whose payload is longer than the layouts allow is refused at its page, before the pages
// of its overflow chain arrive; one of exactly that length passes.
TEST(ArrivingDataFile, APayloadLongerThanTheLayoutsAllowIsRefusedAtItsCell) {
  std::string overflow(kCraftedPage, 'o');
  setArrivingNumber(overflow, 0, 0);
  const std::string file = craftedFile({treePage(13, {overflowingCell(3)}), overflow});
  EXPECT_EQ(pageRefusedAt(file, 547), 0u);
  EXPECT_TRUE(arrivesWhole(file, 547));
  EXPECT_EQ(pageRefusedAt(file, 546), 2u);
  EXPECT_FALSE(arrivesWhole(file, 546));
}

namespace {

const std::vector<isam::FileLayout> kArrivingLayouts{{"x6$,$,#", 8}};

// How a file's bytes fared judged against layouts: whether they passed, and how many further
// readings the rows that run onto overflow pages took (up to the one that refused them); once
// passed, whether they hold the first layout, and, given a key, the tag of their pages.
struct Arrival {
  bool passed = false;
  int readings = 0;
  bool holdsFirstLayout = false;
  std::optional<uint64_t> tag;
};

// The bytes as they arrive, judged row by row against `layouts`, then as a whole and in further
// readings for the rows that run onto overflow pages, at most `heldAtOnce` bytes of them at a time.
Arrival arrivalAs(const std::string& bytes, const std::vector<isam::FileLayout>& layouts,
                  uint64_t heldAtOnce = isam::ArrivingDataFile::kRowsHeldAtOnce, const isam::ArrivalKey* key = nullptr) {
  isam::ArrivingDataFile judged(bytes.size(), layouts, heldAtOnce, key);
  Arrival arrival;
  for (size_t at = 0; at < bytes.size(); at += 1000)
    if (!judged.take(bytes.data() + at, std::min<size_t>(1000, bytes.size() - at))) return arrival;
  if (!judged.whole()) return arrival;
  while (judged.rowsToReread()) {
    ++arrival.readings;
    for (size_t at = 0; at < bytes.size(); at += 3000)
      if (!judged.takeAgain(bytes.data() + at, std::min<size_t>(3000, bytes.size() - at))) return arrival;
  }
  arrival.passed = true;
  arrival.holdsFirstLayout = judged.holdsLayout(layouts[0].templateText, layouts[0].keyLength);
  arrival.tag = judged.tagOfPages();
  return arrival;
}

// Whether the bytes pass as they arrive (arrivalAs); `reread` says whether a further reading was
// needed.
bool arrivesAs(const std::string& bytes, const std::vector<isam::FileLayout>& layouts, bool* reread = nullptr) {
  const Arrival arrival = arrivalAs(bytes, layouts);
  if (reread) *reread = arrival.readings > 0;
  return arrival.passed;
}

int byteOrder(void*, int na, const void* a, int nb, const void* b) {
  const int c = std::memcmp(a, b, size_t(std::min(na, nb)));
  return c != 0 ? c : na - nb;
}

// The engine's file at `path` ("<name>.ISD") changed by `sql`, its bytes; `inByteOrder`, on a
// connection whose ZK orders texts byte by byte ("10" before "9").
std::string changedBySql(const std::string& path, const std::string& sql, bool inByteOrder = false) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, isam::detail::vfsName()), SQLITE_OK);
  isam::detail::registerEngineSql(db);
  if (inByteOrder) {
    EXPECT_EQ(sqlite3_create_collation_v2(db, "ZK", SQLITE_UTF8, nullptr, byteOrder, nullptr), SQLITE_OK);
  }
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close_v2(db);
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bytes of a copy of `own`, an engine file's, changed by `sql`.
std::string copyChangedBySql(const TempDir& dir, const std::string& own, const std::string& sql) {
  const std::string copy = dir.file("copia.ISD");
  std::ofstream(copy, std::ios::binary | std::ios::trunc) << own;
  const std::string changed = changedBySql(copy, sql);
  EXPECT_NE(changed, own);
  return changed;
}

// That `own` changed by `sql` is refused for its rows alone: its structure is whole.
void expectRefusedForItsRows(const TempDir& dir, const std::string& own, const std::string& sql) {
  const std::string changed = copyChangedBySql(dir, own, sql);
  EXPECT_FALSE(arrivesAs(changed, kArrivingLayouts));
  EXPECT_TRUE(arrivesWhole(changed, isam::longestPayloadOf("x6$,$,#", 8)));
}

// A row of the meta table as a table leaf's cell: row `id`, its name and value.
std::string metaCell(uint8_t id, const std::string& name, const std::string& value, uint8_t extra = 0) {
  const std::string row = std::string{3, char(13 + 2 * name.size()), char(13 + 2 * value.size())} + name + value;
  return std::string{char(row.size() + extra), char(id)} + row + std::string(extra, '\0');
}

} // namespace

// Each row of a file from outside is judged against the rows the engine writes for its layout as
// its page arrives, the rows that run onto overflow pages as their pages arrive again, so that
// what the engine would not write is refused before the file is: a key or an index value stored
// as a blob of the same bytes (a find misses them), a key longer than the file's, a record that
// does not decode where its cell holds it or past it, an index value not its record's, another
// file's meta rows, a record stored as a text. The engine's own files pass, with sums and without.
TEST(ArrivingDataFile, EachRowIsJudgedAsTheEngineWritesItForTheLayout) {
  for (const bool sums : {true, false}) {
    SCOPED_TRACE(sums ? "with sums" : "without sums");
    TempDir dir;
    const std::string own = arrivingEngineFile(dir, sums);
    bool reread = false;
    EXPECT_TRUE(arrivesAs(own, kArrivingLayouts, &reread));
    EXPECT_TRUE(reread) << "the long records run onto overflow pages, read again";
    EXPECT_FALSE(arrivesAs(own, {{"x6$,#,#", 8}})) << "the records are not of that template";
    EXPECT_TRUE(arrivesAs(own, {{"x6$,#,#", 8}, {"x6$,$,#", 8}})) << "one of the layouts is the file's";
    const std::string isd = dir.file(sums ? "consegne.ISD" : "consegne_senza_somme.ISD");
    const std::string shortOne = "(SELECT min(k) FROM records WHERE length(d) < 300)";
    const std::string longOne = "(SELECT min(k) FROM records WHERE length(d) > 8000)";
    const struct Case {
      const char* what;
      std::string sql;
    } cases[] = {
        {"an index value stored as a blob of its bytes", "UPDATE records SET i1 = CAST(i1 AS BLOB) WHERE k = " + shortOne},
        {"a key stored as a blob of its bytes", "UPDATE records SET k = CAST(k AS BLOB) WHERE k = " + shortOne},
        {"a key longer than the file's key length", "UPDATE records SET k = '123456789' WHERE k = " + shortOne},
        {"an empty key", "UPDATE records SET k = '' WHERE k = " + shortOne},
        {"a record that does not decode, whole in its cell", "UPDATE records SET d = CAST(d || x'00' AS BLOB) WHERE k = " + shortOne},
        {"a record that does not decode past its cell", "UPDATE records SET d = CAST(d || x'00' AS BLOB) WHERE k = " + longOne},
        {"an index value not its record's", "UPDATE records SET i1 = 'Z9' WHERE k = " + shortOne},
        {"an index value not its record's, past its cell", "UPDATE records SET i1 = 'Z9' WHERE k = " + longOne},
        {"an index value its record's and a character more, past its cell", "UPDATE records SET i1 = i1 || 'x' WHERE k = " + longOne},
        {"the meta rows of another file", "UPDATE meta SET value = 'x6$,#,#' WHERE name = 'template'"},
        // A row of the records table, its record a text, has an index row's form.
        {"a record stored as a text, under a key no longer than an index value",
         "UPDATE records SET k = 'z', d = CAST(d AS TEXT) WHERE k = " + shortOne},
        {"a record running onto overflow pages stored as a text", "UPDATE records SET k = 'z', d = CAST(d AS TEXT) WHERE k = " + longOne},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      expectRefusedForItsRows(dir, own, c.sql);
    }
  }
}

// Each page's rows are judged against the tree the schema names for it, whatever a row alone could
// pass for: the engine's own indexes of scans (a field's stored value first in key order, an index
// value first in an index's order) pass; an index's rows in the records table and records in an
// index, an own index's rows in a named index (a column more) or in the meta table's, and rows of
// long stored values in a named index (seen whole only once their overflow pages arrive again)
// are refused, the structure whole.
TEST(ArrivingDataFile, EachRowIsJudgedAgainstTheTreeItLiesIn) {
  TempDir dir;
  arrivingEngineFile(dir, true);
  int32_t h = 0;
  ASSERT_EQ(VmxOpen(dir.file("consegne"), 0, 3, h, ""), 0);
  for (const int index : {0, 1}) {
    isam::ScanRange range;
    range.index = index;
    EXPECT_EQ(isam::scan(h, range, {{index == 0 ? 2 : 3, "1.5"}}, [](const std::string&, const isam::Record&) { return true; }), 0);
  }
  EXPECT_EQ(VmxClose(h), 0);
  const std::string isd = dir.file("consegne.ISD");
  std::ifstream in(isd, std::ios::binary);
  const std::string own{std::istreambuf_iterator<char>(in), {}};
  ASSERT_TRUE(own.find("CREATE INDEX ax0_2") != std::string::npos && own.find("CREATE INDEX ax1_3") != std::string::npos)
      << "the scans made the engine's own indexes";
  bool reread = false;
  EXPECT_TRUE(arrivesAs(own, kArrivingLayouts, &reread));
  EXPECT_TRUE(reread);
  const auto swapped = [](const char* one, const char* other) {
    return std::string("PRAGMA writable_schema = ON; UPDATE sqlite_schema SET rootpage = (SELECT sum(rootpage) FROM "
                       "sqlite_schema WHERE name IN ('") +
           one + "', '" + other + "')) - rootpage WHERE name IN ('" + one + "', '" + other + "')";
  };
  const struct Case {
    const char* what;
    std::string sql;
  } cases[] = {
      {"the records table's and its index's trees swapped", swapped("records", "ix1")},
      {"a named index's and an own index's trees swapped", swapped("ix1", "ax1_3")},
      {"the meta table's index's and an own index's trees swapped", swapped("sqlite_autoindex_meta_1", "ax0_2")},
      // Each of these values runs onto overflow pages: only a further reading shows it longer
      // than an index value.
      {"the long stored values of an own index in a named index",
       "DELETE FROM records WHERE length(d) < 1500; VACUUM; " + swapped("ix1", "ax0_2")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectRefusedForItsRows(dir, own, c.sql);
  }
}

// The rows that run onto overflow pages are put together a bounded amount at a time (any one row
// whole), in as many readings as that takes, so that none is left unjudged: the engine's file
// passes however little is held at once, and a record that does not decode is refused in
// whichever reading puts it together, past the first. They are held packed: rows of long uniform
// texts, some two megabytes of them, are put together in one reading holding 64 KiB at most.
TEST(ArrivingDataFile, EveryRowOnOverflowPagesIsJudgedHoweverLittleIsHeldAtOnce) {
  TempDir dir;
  const std::string own = arrivingEngineFile(dir, true);
  const Arrival atOnce = arrivalAs(own, kArrivingLayouts);
  EXPECT_TRUE(atOnce.passed);
  EXPECT_EQ(atOnce.readings, 1);
  EXPECT_EQ(arrivalAs(own, kArrivingLayouts, uint64_t(64) << 10).readings, 1);
  // 64 bytes, and a single byte: no row begun while another is held.
  for (const uint64_t heldAtOnce : {uint64_t(64), uint64_t(1)}) {
    SCOPED_TRACE(heldAtOnce);
    const Arrival apart = arrivalAs(own, kArrivingLayouts, heldAtOnce);
    EXPECT_TRUE(apart.passed);
    EXPECT_GT(apart.readings, 1);
  }
  const std::string changed = copyChangedBySql(
      dir, own, "UPDATE records SET d = CAST(d || x'00' AS BLOB) WHERE k = (SELECT min(k) FROM records WHERE length(d) > 8000)");
  EXPECT_EQ(arrivalAs(changed, kArrivingLayouts).readings, 1);
  const Arrival refused = arrivalAs(changed, kArrivingLayouts, 1);
  EXPECT_FALSE(refused.passed);
  EXPECT_GT(refused.readings, 1) << "the record is put together past the first reading";
}

namespace {

// The root page of `name`'s tree in the engine's file at `path`.
uint32_t rootOf(const std::string& path, const std::string& name) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, isam::detail::vfsName()), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, ("SELECT rootpage FROM sqlite_schema WHERE name = '" + name + "'").c_str(), -1, &st, nullptr);
  const uint32_t root = sqlite3_step(st) == SQLITE_ROW ? uint32_t(sqlite3_column_int(st, 0)) : 0;
  sqlite3_finalize(st);
  sqlite3_close_v2(db);
  return root;
}

// Of an index b-tree page (2 inner, 10 a leaf): where its cell pointer `i` is, where the cell
// is, and where its row's first value begins and how long it is (a text).
size_t pointerAt(const std::string& bytes, uint32_t page, uint32_t i) {
  const size_t base = size_t(page - 1) * kArrivingPage;
  return base + (bytes[base] == 2 ? 12 : 8) + 2 * i;
}
size_t cellAt(const std::string& bytes, uint32_t page, uint32_t i) {
  const size_t pointer = pointerAt(bytes, page, i);
  return size_t(page - 1) * kArrivingPage + (size_t(uint8_t(bytes[pointer])) << 8 | uint8_t(bytes[pointer + 1]));
}
std::pair<size_t, size_t> firstValueAt(const std::string& bytes, uint32_t page, uint32_t i) {
  size_t at = cellAt(bytes, page, i) + (bytes[size_t(page - 1) * kArrivingPage] == 2 ? 4 : 0);
  while (uint8_t(bytes[at]) & 0x80) ++at; // the payload's length
  const size_t row = ++at;
  const size_t headerSize = uint8_t(bytes[row]);
  const size_t type = uint8_t(bytes[row + 1]) & 0x80 ? (size_t(uint8_t(bytes[row + 1]) & 0x7F) << 7 | uint8_t(bytes[row + 2]))
                                                      : uint8_t(bytes[row + 1]);
  return {row + headerSize, (type - 13) / 2};
}
uint32_t childOf(const std::string& bytes, uint32_t page, uint32_t i) { return arrivingNumber(bytes, cellAt(bytes, page, i)); }

// The bytes written as a data file of kArrivingLayouts' layout: whether they open, as a file
// whose only fault its whole check alone finds does, and pass `check` (fileSound).
bool soundOnceWritten(const TempDir& dir, const std::string& bytes,
                      const std::function<bool(int32_t)>& check = [](int32_t h) { return isam::fileSound(h); }) {
  const std::string path = dir.file("scritto");
  std::ofstream(path + ".ISD", std::ios::binary | std::ios::trunc) << bytes;
  EXPECT_TRUE(isam::detail::writeMap(path + ".ISM", kArrivingLayouts[0].keyLength, kArrivingLayouts[0].templateText));
  int32_t h = 0;
  const isam::Status opened = VmxOpen(path, 0, 3, h, "");
  EXPECT_EQ(opened, 0) << "the file opens";
  if (opened != 0) return false;
  const bool sound = check(h);
  EXPECT_EQ(VmxClose(h), 0);
  return sound;
}

// `judged` as a restore takes it: judged as it arrives against kArrivingLayouts, its pages
// tagged; then `written` (the same bytes, unless an archive changed between its readings) checked
// once written, given that tag. False when the judging refuses `judged`.
bool soundAsRestored(const TempDir& dir, const std::string& judged, const std::string& written) {
  const isam::ArrivalKey key;
  const Arrival arrival = arrivalAs(judged, kArrivingLayouts, isam::ArrivingDataFile::kRowsHeldAtOnce, &key);
  if (!arrival.passed || !arrival.holdsFirstLayout) return false;
  EXPECT_TRUE(arrival.tag.has_value()) << "a file judged whole has its pages tagged";
  if (!arrival.tag) return false;
  return soundOnceWritten(dir, written, [&](int32_t h) { return isam::soundCheckOf(h, key, *arrival.tag)().sound; });
}
bool soundAsRestored(const TempDir& dir, const std::string& bytes) { return soundAsRestored(dir, bytes, bytes); }

} // namespace

// The rows of each index tree follow one another in its order, through its pages as through each
// page, and each index holds exactly one row for each record, of the record's key and value:
// exchanged rows or children, a key or a divider made another row's, an index row's key made
// another record's or one of no record, an index row of no record, a record without its index
// row, an index row whose value is not its record's are refused before the file is written, the
// structure whole and each row alone the engine's, and by the whole check of the file written.
TEST(ArrivingDataFile, RowsOutOfOrderAndIndexesNotTheirRecordsAreRefused) {
  TempDir dir;
  const std::string own = arrivingEngineFile(dir, true);
  const std::string isd = dir.file("consegne.ISD");
  const uint32_t records = rootOf(isd, "records"), index = rootOf(isd, "ix1");
  ASSERT_EQ(own[size_t(records - 1) * kArrivingPage], 2) << "the records table's tree has an inner page";
  const uint32_t leaf = childOf(own, records, 0);
  const uint32_t indexLeaf = own[size_t(index - 1) * kArrivingPage] == 2 ? childOf(own, index, 0) : index;
  // Bytes of `page` changed, its sum made to hold again.
  const auto changedPage = [&](uint32_t page, const std::function<void(std::string&)>& change) {
    std::string bytes = own;
    change(bytes);
    restamp(bytes, page, true);
    return bytes;
  };
  const auto exchange = [](std::string& bytes, size_t a, size_t b, size_t size) {
    const std::string first = bytes.substr(a, size);
    bytes.replace(a, size, bytes.substr(b, size));
    bytes.replace(b, size, first);
  };
  const auto keyAs = [](std::string& bytes, std::pair<size_t, size_t> key, std::pair<size_t, size_t> other) {
    ASSERT_EQ(key.second, other.second);
    bytes.replace(key.first, key.second, bytes.substr(other.first, other.second));
  };
  // ix1 left out of the schema while `sql` changes the records, so that SQLite does not keep it.
  const auto withIndexUnkept = [&](const std::string& sql) {
    return copyChangedBySql(dir, own,
                            "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET tbl_name = 'meta', sql = replace(sql, "
                            "'records(i1, k)', 'meta(name, value)') WHERE name = 'ix1'; PRAGMA writable_schema = RESET; " +
                                sql +
                                "; PRAGMA writable_schema = ON; UPDATE sqlite_schema SET tbl_name = 'records', sql = "
                                "replace(sql, 'meta(name, value)', 'records(i1, k)') WHERE name = 'ix1'; PRAGMA writable_schema = RESET");
  };
  const std::string shortOne = "(SELECT min(k) FROM records WHERE length(d) < 300)";
  // The key of the index's last row (its rightmost leaf's last cell) made `key`, a greater one of
  // its length: the rows stay in order.
  const auto lastIndexKeyAs = [&](const std::string& key) {
    uint32_t page = index;
    while (own[size_t(page - 1) * kArrivingPage] == 2) page = arrivingNumber(own, size_t(page - 1) * kArrivingPage + 8);
    const uint32_t last = uint32_t(arrivingNumber(own, size_t(page - 1) * kArrivingPage + 1) & 0xFFFF) - 1;
    return changedPage(page, [&](std::string& b) {
      const auto [value, length] = firstValueAt(b, page, last);
      const size_t at = value + length;
      ASSERT_LT(b.substr(at, key.size()), key);
      b.replace(at, key.size(), key);
    });
  };
  const struct Case {
    const char* what;
    std::function<std::string()> make;
  } cases[] = {
      {"two rows of the records table exchanged in their page",
       [&] { return changedPage(leaf, [&](std::string& b) { exchange(b, pointerAt(b, leaf, 0), pointerAt(b, leaf, 1), 2); }); }},
      {"two rows of an index exchanged in their page",
       [&] {
         return changedPage(indexLeaf, [&](std::string& b) { exchange(b, pointerAt(b, indexLeaf, 0), pointerAt(b, indexLeaf, 1), 2); });
       }},
      {"two children of an inner page exchanged",
       [&] {
         return changedPage(records, [&](std::string& b) { exchange(b, cellAt(b, records, 0), size_t(records - 1) * kArrivingPage + 8, 4); });
       }},
      {"a key made the one before it",
       [&] { return changedPage(leaf, [&](std::string& b) { keyAs(b, firstValueAt(b, leaf, 1), firstValueAt(b, leaf, 0)); }); }},
      {"a divider's key made that of the first row after it",
       [&] {
         return changedPage(records, [&](std::string& b) {
           const uint32_t after = arrivingNumber(b, size_t(records - 1) * kArrivingPage + 8); // the right child
           keyAs(b, firstValueAt(b, records, 0), firstValueAt(b, after, 0));
         });
       }},
      {"an index row's key made another record's", [&] { return lastIndexKeyAs(isamtest::numberedKey(600)); }},
      {"an index row's key made one of no record", [&] { return lastIndexKeyAs(isamtest::numberedKey(999)); }},
      {"an index row of no record", [&] { return withIndexUnkept("DELETE FROM records WHERE k = " + shortOne); }},
      {"a record without its index row",
       [&] { return withIndexUnkept("INSERT INTO records SELECT '00000999', d, i1 FROM records WHERE k = " + shortOne); }},
      {"an index row whose value is not its record's",
       [&] {
         return withIndexUnkept("UPDATE records SET (d, i1) = (SELECT d, i1 FROM records WHERE i1 <> (SELECT i1 FROM records WHERE k = " +
                                shortOne + ") AND length(d) < 300) WHERE k = " + shortOne);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string changed = c.make();
    ASSERT_NE(changed, own);
    EXPECT_TRUE(arrivesWhole(changed)) << "the structure is whole";
    EXPECT_FALSE(arrivesAs(changed, kArrivingLayouts));
    EXPECT_FALSE(soundOnceWritten(dir, changed));
    // The archive changed between the judging's reading and the writing's: the file written is
    // not the one judged, and is checked whole.
    EXPECT_FALSE(soundAsRestored(dir, own, changed));
  }
  EXPECT_TRUE(soundOnceWritten(dir, own));
  EXPECT_TRUE(soundAsRestored(dir, own));
}

// A row whose cell announces a byte more than its values take is refused at its page, as is a
// meta row of a name the engine never writes; the layout's own meta rows pass.
TEST(ArrivingDataFile, ARowWhoseCellAnnouncesMoreThanItsValuesIsRefusedAtItsPage) {
  const auto refusedAt = [](const std::string& bytes) {
    isam::ArrivingDataFile judged(bytes.size(), kArrivingLayouts);
    for (size_t at = 0; at < bytes.size(); at += kCraftedPage)
      if (!judged.take(bytes.data() + at, kCraftedPage)) return uint32_t(at / kCraftedPage + 1);
    return 0u;
  };
  const std::string keyLength = metaCell(1, "keylength", "8");
  EXPECT_EQ(refusedAt(craftedFile({treePage(13, {keyLength, metaCell(2, "template", "x6$,$,#")})})), 0u);
  EXPECT_EQ(refusedAt(craftedFile({treePage(13, {keyLength, metaCell(2, "template", "x6$,$,#", 1)})})), 2u);
  EXPECT_EQ(refusedAt(craftedFile({treePage(13, {keyLength, metaCell(2, "altro", "x6$,$,#")})})), 2u);
  EXPECT_EQ(refusedAt(craftedFile({treePage(13, {metaCell(1, "keylength", "9")})})), 2u);
}

namespace {

// A new engine file of kArrivingLayouts' layout at `path`, open through `h`.
void createdAndOpen(const std::string& path, int32_t& h) {
  ASSERT_EQ(VmxCreate(path, kArrivingLayouts[0].keyLength, 0, 0, 0, kArrivingLayouts[0].templateText), 0);
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
}

} // namespace

// Records longer than this version writes, as earlier versions stored them, are read back: a file
// holding them is sound once written and passes as it arrives. A key or an index column stored
// as another type, or a key longer than the file's, leaves SQLite's check whole and is not.
TEST(ArrivingDataFile, RecordsEarlierVersionsStoredLongerAreSoundAndOtherTypesAreNot) {
  TempDir dir;
  const std::string path = dir.file("lungo");
  int32_t h = 0;
  ASSERT_NO_FATAL_FAILURE(createdAndOpen(path, h));
  ASSERT_EQ(VmxPut(h, "1", {std::string("C1"), std::string("breve"), 1.0}, 1), 0);
  ASSERT_EQ(VmxPut(h, "2", {std::string("C2"), std::string("breve"), 2.0}, 1), 0);
  EXPECT_TRUE(isam::fileSound(h));
  EXPECT_EQ(VmxClose(h), 0);
  isam::Template tmpl;
  ASSERT_TRUE(isam::Template::parse("x6$,$,#", tmpl));
  const auto storeLong = [&](size_t length) {
    const std::string longer = isam::detail::encodeRecord(tmpl, {std::string("C1"), std::string(length, 'a'), 1.0});
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((path + ".ISD").c_str(), &db, SQLITE_OPEN_READWRITE, isam::detail::vfsName()), SQLITE_OK);
    isam::detail::registerEngineSql(db);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE records SET d = ?1 WHERE k = '1'", -1, &st, nullptr), SQLITE_OK);
    sqlite3_bind_blob(st, 1, longer.data(), int(longer.size()), SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    ASSERT_GT(longer.size(), isam::kLongestRecord);
  };
  for (const size_t length : {isam::kLongestRecord + 1, size_t(5) << 20}) {
    SCOPED_TRACE(length);
    storeLong(length);
    ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    EXPECT_TRUE(isam::fileSound(h));
    isam::Record record;
    std::string indexValue, key;
    EXPECT_EQ(VmxGet(h, 0, isam::Find, "1", indexValue, key, record), 0);
    ASSERT_EQ(record.size(), 3u);
    EXPECT_EQ(std::get<std::string>(record[1]).size(), length);
    EXPECT_EQ(VmxClose(h), 0);
    EXPECT_TRUE(arrivesAs(plantedjournal::bytesOf(path + ".ISD"), kArrivingLayouts));
  }
  for (const char* sql : {"UPDATE records SET i1 = CAST(i1 AS BLOB) WHERE k = '2'", "UPDATE records SET k = CAST(k AS BLOB) WHERE k = '2'",
                          "UPDATE records SET k = '123456789' WHERE k = '2'"}) {
    SCOPED_TRACE(sql);
    const std::string copy = dir.file("copia");
    std::filesystem::copy_file(path + ".ISD", copy + ".ISD", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(path + ".ISM", copy + ".ISM", std::filesystem::copy_options::overwrite_existing);
    changedBySql(copy + ".ISD", sql);
    ASSERT_EQ(VmxOpen(copy, 0, 3, h, ""), 0);
    EXPECT_FALSE(isam::fileSound(h));
    EXPECT_EQ(VmxClose(h), 0);
  }
}

namespace {

// What SQLite plans for `sql` on the engine's file at `path` ("<name>.ISD"): each step's detail.
std::string queryPlan(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, isam::detail::vfsName()), SQLITE_OK);
  isam::detail::registerEngineSql(db);
  sqlite3_stmt* st = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
  std::string plan;
  while (sqlite3_step(st) == SQLITE_ROW) plan += (plan.empty() ? "" : "; ") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
  sqlite3_finalize(st);
  sqlite3_close_v2(db);
  return plan;
}

} // namespace

// The whole check's walks each read one tree in the order it stores its rows, with no sort, an
// index's from its own tree alone: what they find out of order is so in the file.
TEST(FileSound, EachWalkReadsOneTreeInTheOrderItIsStored) {
  TempDir dir;
  const std::string path = dir.file("piani");
  ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, "x6$,$,#"), 0);
  isam::Template tmpl;
  ASSERT_TRUE(isam::Template::parse("x6$,$,#", tmpl));
  EXPECT_EQ(queryPlan(path + ".ISD", isam::detail::recordsWalkSql(tmpl)), "SCAN records");
  const std::vector<int> indexed = isam::detail::indexedFields(tmpl);
  ASSERT_FALSE(indexed.empty());
  for (const int field : indexed)
    EXPECT_EQ(queryPlan(path + ".ISD", isam::detail::indexWalkSql(field)),
              "SCAN records USING COVERING INDEX " + isam::detail::sqlIndexName(field));
}

// Keys and index values are in the engine's order, numbers by their value: an index, or the
// records table alone, in byte order ("10" before "9"), a row of the meta table's index that is
// not its table's, and in a file holding the engine's own index of a scan, that index in byte
// order, are refused by the whole check of a file whose pages are otherwise whole.
TEST(FileSound, TreesInAnotherOrderThanTheEnginesAndAMetaIndexNotItsTableAreRefused) {
  TempDir dir;
  const std::string path = dir.file("numeri");
  int32_t h = 0;
  ASSERT_NO_FATAL_FAILURE(createdAndOpen(path, h));
  for (int i = 1; i <= 300; ++i)
    ASSERT_EQ(VmxPut(h, std::to_string(i), {std::to_string(i % 40), std::string(size_t(i % 50), 'x'), double(i)}, 1), 0);
  EXPECT_TRUE(isam::fileSound(h));
  ASSERT_EQ(VmxClose(h), 0);
  const std::string own = plantedjournal::bytesOf(path + ".ISD");
  const auto inByteOrder = [&](const std::string& sql, const std::string& from) {
    const std::string copy = dir.file("copia.ISD");
    std::ofstream(copy, std::ios::binary | std::ios::trunc) << from;
    return changedBySql(copy, sql, true);
  };
  // The file with the engine's own index of a scan of its keys matching field 2 (ax0_2).
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  EXPECT_EQ(isam::scan(h, isam::ScanRange{}, {{2, "xxx"}}, [](const std::string&, const isam::Record&) { return true; }), 0);
  EXPECT_TRUE(isam::fileSound(h));
  ASSERT_EQ(VmxClose(h), 0);
  const std::string withOwnIndex = plantedjournal::bytesOf(path + ".ISD");
  ASSERT_NE(withOwnIndex.find("CREATE INDEX ax0_2"), std::string::npos);
  const uint32_t metaIndex = rootOf(path + ".ISD", "sqlite_autoindex_meta_1");
  const auto metaIndexChanged = [&](const std::string& from, const std::string& to) {
    std::string bytes = own;
    const size_t page = size_t(metaIndex - 1) * kArrivingPage;
    const size_t at = bytes.find(from, page);
    EXPECT_LT(at, page + kArrivingPage);
    bytes.replace(at, to.size(), to);
    restamp(bytes, metaIndex, true);
    return bytes;
  };
  const struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"an index in byte order", inByteOrder("REINDEX ix1", own)},
      {"the records table in byte order, its index in the engine's",
       [&] {
         inByteOrder("CREATE TEMP TABLE apart AS SELECT * FROM records; DELETE FROM records; "
                     "INSERT INTO records SELECT * FROM apart",
                     own);
         return changedBySql(dir.file("copia.ISD"), "REINDEX ix1");
       }()},
      {"the meta table's index naming a row by another name", metaIndexChanged("keylength", "keylengtx")},
      {"the engine's own index in byte order", inByteOrder("REINDEX ax0_2", withOwnIndex)},
  };
  EXPECT_TRUE(soundOnceWritten(dir, own));
  EXPECT_TRUE(soundOnceWritten(dir, withOwnIndex));
  EXPECT_TRUE(soundAsRestored(dir, own));
  EXPECT_TRUE(soundAsRestored(dir, withOwnIndex));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.bytes, own);
    EXPECT_FALSE(soundOnceWritten(dir, c.bytes));
    EXPECT_FALSE(soundAsRestored(dir, c.bytes)) << "refused as it arrives, or by the check once written";
    EXPECT_FALSE(soundAsRestored(dir, own, c.bytes)) << "written other than judged";
  }
}

// The check of a file written exactly as a restore judged it as it arrived (soundCheckOf given the
// tag of its pages) leaves out the walks of its trees, and answers as the whole check does: a
// byte changed at random on any page but the first, mostly where a row's header, key and index
// values lie, its page's sum made to hold again, thousands of times over a file of short records
// and of records on overflow pages, is either refused as it arrives or found the same by both
// (sound, or damaged where only SQLite's own checks find it).
TEST(ArrivingDataFile, AFileWrittenAsJudgedIsCheckedWithoutTheWalksAsTheWholeCheckWould) {
  TempDir dir;
  const std::string path = dir.file("casuali");
  int32_t h = 0;
  ASSERT_NO_FATAL_FAILURE(createdAndOpen(path, h));
  for (int i = 1; i <= 300; ++i) {
    const std::string text = i % 60 == 0 ? std::string(6000, char('a' + i % 26)) : std::string(size_t(i % 50), 'x');
    ASSERT_EQ(VmxPut(h, std::to_string(i), {"C" + std::to_string(i % 40), text, double(i)}, 1), 0);
  }
  for (int i = 7; i <= 300; i += 11) ASSERT_EQ(VmxDelete(h, std::to_string(i)), 0);
  ASSERT_EQ(VmxClose(h), 0);
  const std::string own = plantedjournal::bytesOf(path + ".ISD");
  const uint32_t pages = uint32_t(own.size() / kArrivingPage);
  const size_t reserve = uint8_t(own[20]);
  ASSERT_GT(pages, 10u);
  ASSERT_TRUE(soundAsRestored(dir, own));
  std::mt19937 random(20261218);
  int passed = 0, foundOnlyOnceWritten = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string bytes = own;
    const uint32_t page = 2 + uint32_t(random() % (pages - 1));
    const size_t start = size_t(page - 1) * kArrivingPage;
    // Most changes fall where a row's header, key and index values lie, at the start of a cell
    // of a b-tree page; the others anywhere on the page.
    const uint8_t kind = uint8_t(own[start]);
    const uint32_t cells = kind == 2 || kind == 5 || kind == 10 || kind == 13 ? arrivingNumber(own, start + 1) & 0xFFFF : 0;
    size_t at = start + random() % (kArrivingPage - reserve);
    if (cells > 0 && i % 4 != 0) {
      const size_t pointer = start + (kind == 2 || kind == 5 ? 12 : 8) + 2 * (random() % cells);
      at = std::min(start + (uint8_t(own[pointer]) << 8 | uint8_t(own[pointer + 1])) + random() % 40,
                    start + kArrivingPage - reserve - 1);
    }
    bytes[at] = char(uint8_t(bytes[at]) ^ uint8_t(1 + random() % 255));
    restamp(bytes, page, true);
    if (!arrivesAs(bytes, kArrivingLayouts)) continue;
    ++passed;
    SCOPED_TRACE("page " + std::to_string(page) + ", byte " + std::to_string(at % kArrivingPage));
    const bool whole = soundOnceWritten(dir, bytes);
    EXPECT_EQ(soundAsRestored(dir, bytes), whole);
    foundOnlyOnceWritten += whole ? 0 : 1;
  }
  EXPECT_GT(passed, 0) << "some changes pass as they arrive: a byte of a text no index holds, of a page's free space";
  EXPECT_GT(foundOnlyOnceWritten, 0) << "some pass as they arrive and only SQLite's checks of the file written find them";
}
