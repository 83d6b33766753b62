// Page checksums: a damaged page is status 20 for every find, walk and scan that meets it and
// never a record; a damaged free page troubles no read and is named by the page check and the
// rebuild; a file without checksums is read as it is and gains them once, whole or not at all.
#include "isam/file_check.h"
#include "isam/internal.h"
#include "isam/journal_check.h"
#include "isam_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

using isam::Record;
using isamtest::TempDir;

namespace {

const std::string kTemplate = "x6$,x10$,$,#";
constexpr int kChecksumRecords = 3000;
constexpr uint32_t kPage = 4096;

std::string checksumKey(int i) { return isamtest::numberedKey(i); }
Record record(int i) {
  return {"P" + std::to_string(i % 53), "2024" + std::to_string(1000 + i % 365), "Pagamento fattura n. " + std::to_string(i),
          i * 0.5};
}
// Records 1 to `count` by key, as fill() writes them.
std::map<std::string, Record> recordsUpTo(int count) {
  std::map<std::string, Record> out;
  for (int i = 1; i <= count; ++i) out[checksumKey(i)] = record(i);
  return out;
}

using isam::detail::SumKind;
constexpr int kReserve = int(isam::detail::kReserveByPlace); // of the files this version makes

// Acts as a version that made files with `sums`: none (before checksums), the first kind, or
// this version's.
void actAsVersionWith(SumKind sums) {
  isam::detail::setPageChecksums(sums != SumKind::None, sums == SumKind::None ? SumKind::Place : sums);
}

// The engine's records in a file as a version summing `sums` made it.
void fill(const std::string& path, int count, SumKind sums = SumKind::Place) {
  actAsVersionWith(sums);
  ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, kTemplate), 0);
  int32_t h;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  ASSERT_EQ(isam::beginTransaction(h), 0);
  for (int i = 1; i <= count; ++i) ASSERT_EQ(VmxPut(h, checksumKey(i), record(i), 1), 0);
  ASSERT_EQ(isam::commitTransaction(h), 0);
  EXPECT_EQ(VmxClose(h), 0);
  isam::detail::setPageChecksums(true);
}

// Deletes records 301 to 600 of a file of 600, as a version summing `sums` does: half its pages
// are left free.
void deleteSecondHalf(const std::string& path, SumKind sums) {
  actAsVersionWith(sums);
  int32_t h;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  ASSERT_EQ(isam::beginTransaction(h), 0);
  for (int i = 301; i <= 600; ++i) ASSERT_EQ(VmxDelete(h, checksumKey(i)), 0);
  ASSERT_EQ(isam::commitTransaction(h), 0);
  EXPECT_EQ(VmxClose(h), 0);
  actAsVersionWith(SumKind::Place);
}

std::string readBytes(const std::string& file, uint64_t offset, size_t n) {
  std::ifstream in(file, std::ios::binary);
  in.seekg(std::streamoff(offset));
  std::string out(n, '\0');
  in.read(out.data(), std::streamsize(n));
  out.resize(size_t(in.gcount()));
  return out;
}

void checksumWriteBytes(const std::string& file, uint64_t offset, const std::string& bytes) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(std::streamoff(offset));
  f.write(bytes.data(), std::streamsize(bytes.size()));
}

uint32_t be32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint8_t(b[at + 3]);
}

// The sections of a journal as SQLite lays them out: the offsets of the headers whose magic is
// whole, and where the header after their records lies (one SQLite has not synced yet, or the
// journal's end).
struct LaidOut {
  uint32_t sector = 0;
  std::vector<uint64_t> headers;
  uint64_t next = 0;
  // The offset of record `i` of the section whose header is at `header`.
  uint64_t record(uint64_t header, uint32_t i) const { return header + sector + uint64_t(i) * (kPage + 8); }
};
LaidOut sectionsOf(const std::string& journal) {
  LaidOut out;
  out.sector = be32(journal, 20);
  uint64_t at = 0;
  while (at + 12 <= journal.size() && journal.compare(at, 8, reinterpret_cast<const char*>(isam::detail::kJournalMagic), 8) == 0) {
    out.headers.push_back(at);
    const uint64_t end = out.record(at, be32(journal, at + 8));
    at = (end + out.sector - 1) / out.sector * out.sector;
  }
  out.next = at;
  return out;
}

void writeBigEndian32(const std::string& file, uint64_t offset, uint32_t value) {
  checksumWriteBytes(file, offset, {char(value >> 24), char(value >> 16), char(value >> 8), char(value)});
}

std::string wholeFile(const std::string& file) { return readBytes(file, 0, std::filesystem::file_size(file)); }

// Sums page `page` again over whatever it now holds, as only a writer of this program would.
void restampPage(const std::string& isd, uint32_t page) {
  std::string bytes = readBytes(isd, uint64_t(page - 1) * kPage, kPage);
  isam::detail::stampPageChecksum(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), page);
  checksumWriteBytes(isd, uint64_t(page - 1) * kPage, bytes);
}

// Changes a digit of "Pagamento fattura n. <i>" in a leaf page: read unchecked, another invoice.
void changeInvoiceDigit(const std::string& isd, uint32_t page) {
  const std::string bytes = readBytes(isd, uint64_t(page - 1) * kPage, kPage);
  const size_t at = bytes.find("fattura n. ");
  ASSERT_NE(at, std::string::npos);
  const char digit = bytes[at + 11];
  checksumWriteBytes(isd, uint64_t(page - 1) * kPage + at + 11, std::string(1, digit == '9' ? '8' : char(digit + 1)));
}

// The three disk files of a logical file, kept aside and put back.
void keepFiles(const std::string& path, const std::string& folder) {
  std::filesystem::create_directory(folder);
  for (const char* ext : {".ISD", ".ISF", ".ISM"})
    std::filesystem::copy_file(path + ext, folder + "/f" + ext, std::filesystem::copy_options::overwrite_existing);
}
void putBackFiles(const std::string& folder, const std::string& path) {
  for (const char* ext : {".ISD", ".ISF", ".ISM"})
    std::filesystem::copy_file(folder + "/f" + ext, path + ext, std::filesystem::copy_options::overwrite_existing);
}

// Every seventh record's text rewritten in one bulk transaction.
Record rewritten(int i) {
  Record r = record(i);
  r[2] = "Pagamento gattura n. " + std::to_string(i);
  return r;
}

// Puts the file kept in `saved` back and runs a bulk rewrite of `count` records on it in another
// process, killed after `point` disk operations (-1: never); its exit status. The process writes
// as a version summing `sums` does; with `cachePages`, its cache holds that many pages, so the
// rewrite spills to the file in many journal sections.
int runRewriteKilledAt(const std::string& path, const std::string& saved, int count, SumKind sums, int cachePages,
                       int point) {
  putBackFiles(saved, path);
  return isamtest::waitExit(isamtest::child([&] {
    actAsVersionWith(sums);
    isam::detail::setCrashAfterDiskOperations(point);
    int32_t h;
    if (VmxOpen(path, 0, 3, h, "").code()) _exit(1);
    isam::detail::HandleParts parts;
    const std::string cache = "PRAGMA cache_size=" + std::to_string(cachePages);
    if (cachePages && (!isam::detail::handleParts(h, parts) ||
                       sqlite3_exec(parts.db, cache.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK))
      _exit(1);
    if (isam::beginTransaction(h).code()) _exit(1);
    for (int i = 1; i <= count; i += 7)
      if (VmxPut(h, checksumKey(i), rewritten(i), isam::Rewrite).code()) _exit(1);
    _exit(isam::commitTransaction(h).code());
  }));
}

// A writing process killed after the given count of disk operations; its exit status.
using KilledAt = std::function<int(int point)>;

// The first point such a process outlives: how many disk operations it makes.
int operationsOutlived(const KilledAt& killedAt) {
  int low = 0, high = 64;
  while (killedAt(high) != 0) high *= 2;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (killedAt(middle) == 0) high = middle;
    else low = middle + 1;
  }
  return high;
}

// The first point that bulk rewrite outlives: how many disk operations it makes.
int rewriteOperations(const std::string& path, const std::string& saved, int count, SumKind sums, int cachePages) {
  return operationsOutlived([&](int point) { return runRewriteKilledAt(path, saved, count, sums, cachePages, point); });
}

// Puts the file kept in `saved`, made without sums, back and converts it as its first writable
// opening does, in another process killed after `point` disk operations (-1: never), with a cache
// of eight pages: the conversion spills to the file in many journal sections, as it does for a
// file larger than the cache an opening gives. Its exit status.
int runConversionKilledAt(const std::string& path, const std::string& saved, int point) {
  putBackFiles(saved, path);
  return isamtest::waitExit(isamtest::child([&] {
    sqlite3* db = nullptr;
    if (isam::detail::openDatabase(path + ".ISD", SQLITE_OPEN_READWRITE, &db) != 0 ||
        sqlite3_exec(db, "PRAGMA cache_size=8", nullptr, nullptr, nullptr) != SQLITE_OK)
      _exit(1);
    isam::detail::setCrashAfterDiskOperations(point);
    _exit(isam::detail::reserveChecksumBytes(db) && sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 1);
  }));
}

// Leaves the file (kept in `saved`) as that bulk rewrite killed at the last disk operation that
// leaves its journal hot: its pages written into the file, its journal not yet emptied.
void leaveKilledRewrite(const std::string& path, const std::string& saved, int count, SumKind sums = SumKind::Place,
                        int cachePages = 0) {
  const auto rewriteKilledAt = [&](int point) { return runRewriteKilledAt(path, saved, count, sums, cachePages, point); };
  int point = rewriteOperations(path, saved, count, sums, cachePages) - 1;
  while (point >= 0 &&
         (rewriteKilledAt(point) != isam::detail::kCrashExitCode || std::filesystem::file_size(path + ".ISF") == 0))
    --point;
  ASSERT_GE(point, 0);
}

// The pages the check names; the check itself must succeed.
std::vector<uint32_t> failingPages(const std::string& path) {
  std::vector<uint32_t> failing;
  EXPECT_EQ(isam::pagesFailingChecksum(path, failing), 0);
  return failing;
}

struct Dumped {
  int exit = -1;
  std::string output; // standard output and error
};
Dumped isamdump(const std::string& path) {
  Dumped out;
  out.output = isamtest::runCommand(std::string(ISAMDUMP_PATH) + " " + path, &out.exit, true);
  return out;
}

// Byte 20 of the header: the bytes each page reserves at its end.
int reservedBytes(const std::string& isd) { return uint8_t(readBytes(isd, 20, 1)[0]); }

// A free page of the file: a leaf of the first trunk of its free list.
uint32_t aFreePage(const std::string& isd) {
  const uint32_t trunk = be32(readBytes(isd, 0, 100), 32);
  if (!trunk) return 0;
  const std::string t = readBytes(isd, uint64_t(trunk - 1) * kPage, kPage);
  return be32(t, 4) > 0 ? be32(t, 8) : trunk;
}

// Everything a caller can read of the file, each answer checked: a record that comes back must be
// the one that was put, a key that was put is never reported missing, and a walk or scan that
// stops short says 20. Returns how many answers were 20 (an open refused with 20 counts one).
int readEverything(const std::string& path, int count) {
  int damaged = 0;
  int32_t h;
  const isam::Status opened = VmxOpen(path, 0, 3, h, "");
  if (opened != 0) {
    EXPECT_EQ(opened, isam::Corrupt);
    return 1;
  }
  isam::Template tmpl;
  EXPECT_TRUE(isam::Template::parse(kTemplate, tmpl));
  std::string k2, k3;
  Record r;
  const auto answer = [&](isam::Status st, const std::string& what) {
    if (st == isam::Corrupt) {
      ++damaged;
    } else {
      EXPECT_EQ(st, 0) << what;
    }
    return st == 0;
  };
  for (int i = 1; i <= count; ++i) {
    if (answer(VmxGet(h, 0, isam::Find, checksumKey(i), k2, k3, r).code(), checksumKey(i))) {
      EXPECT_EQ(r, record(i)) << checksumKey(i);
    }
    for (int index : {1, 2}) {
      const std::string value = isam::detail::indexValue(tmpl, record(i), index);
      if (answer(VmxGet(h, index, isam::Find, value, k2, k3, r).code(), value)) {
        EXPECT_EQ(k2, value);
        EXPECT_EQ(r, record(std::stoi(k3))) << k3;
      }
    }
  }
  for (int index : {0, 1, 2})
    for (int mode : {isam::Next, isam::Previous}) {
      EXPECT_EQ(VmxBOF(h, index), 0);
      // After the last entry: a find past every value, which meets the pages on its way.
      if (mode == isam::Previous && VmxGet(h, index, isam::Find, "~", k2, k3, r) == isam::Corrupt) {
        ++damaged;
        continue;
      }
      int seen = 0;
      int16_t st;
      while ((st = VmxGet(h, index, mode, {}, k2, k3, r).code()) == 0) {
        EXPECT_EQ(r, record(std::stoi(k3))) << k3;
        ++seen;
      }
      if (st == isam::Corrupt) {
        ++damaged;
      } else {
        EXPECT_TRUE(st == isam::NotFound && seen == count) << "walk of index " << index << ": " << st << " after " << seen;
      }
    }
  for (int index : {0, 1, 2}) {
    int seen = 0;
    const isam::Status st = isam::scan(h, {index, {}, {}, false}, [&](const std::string& k, const Record& got) {
      EXPECT_EQ(got, record(std::stoi(k))) << k;
      ++seen;
      return true;
    });
    if (answer(st, "scan of index " + std::to_string(index))) {
      EXPECT_EQ(seen, count) << "scan of index " << index;
    }
  }
  EXPECT_EQ(VmxClose(h), 0);
  return damaged;
}

struct Rebuilt {
  isam::Status status = int16_t(-1);
  std::string message;
  isam::RebuildFindings found;
};
Rebuilt rebuild(const std::string& path) {
  Rebuilt out;
  int32_t records = 0, indexes = 0;
  out.status = VTRebuild(path + ".isd", out.message, records, indexes, out.found);
  return out;
}

// The sum as files written so far carry it, word pair by word pair: the sum written and checked
// now must be the same for every page, or files summed before would read as damaged.
TEST(PageChecksums, TheSumIsTheOneFilesAlreadyCarry) {
  auto stepBySteps = [](const std::vector<unsigned char>& page) {
    const size_t size = page.size() - isam::detail::kChecksumBytes;
    uint32_t a = 0x5a454e46, b = 0x4f495341;
    for (size_t i = 0; i + 8 <= size; i += 8) {
      uint32_t w[2];
      std::memcpy(w, page.data() + i, sizeof w);
      a += w[0] + b;
      b += w[1] + a;
    }
    std::vector<unsigned char> sum(8);
    std::memcpy(sum.data(), &a, 4);
    std::memcpy(sum.data() + 4, &b, 4);
    return sum;
  };
  std::mt19937 random(20261215);
  // Page sizes, and the small ones where four stretches are empty or uneven.
  for (const size_t size : {65536u, 32768u, 4096u, 1024u, 512u, 4096u, 520u, 80u, 48u, 40u, 24u, 16u, 8u}) {
    for (const int fill : {0, 0xFF, -1}) {
      SCOPED_TRACE(testing::Message() << size << " bytes, fill " << fill);
      std::vector<unsigned char> page(size);
      for (unsigned char& c : page) c = static_cast<unsigned char>(fill >= 0 ? fill : random());
      isam::detail::stampPageChecksum(page.data(), page.size());
      EXPECT_EQ(std::vector<unsigned char>(page.end() - 8, page.end()), stepBySteps(page));
      EXPECT_TRUE(isam::detail::pageChecksumHolds(page.data(), page.size()));
      // Any byte changed, of the page or of its sum, breaks it.
      page[random() % size] ^= 0x10;
      EXPECT_FALSE(isam::detail::pageChecksumHolds(page.data(), page.size()));
      // The second kind binds the page's number too: the same bytes at another place fail.
      isam::detail::stampPageChecksum(page.data(), page.size(), 7);
      EXPECT_TRUE(isam::detail::pageChecksumHolds(page.data(), page.size(), 7));
      EXPECT_FALSE(isam::detail::pageChecksumHolds(page.data(), page.size(), 8));
      EXPECT_FALSE(isam::detail::pageChecksumHolds(page.data(), page.size()));
    }
  }
}

TEST(PageChecksums, EveryReadThatMeetsADamagedPageIsStatus20AndNeverARecord) {
  enum Damage { RecordByte, InteriorByte, IndexByte, FreePageByte, ZeroedPage, CutFile, LeafCopied, IndexLeafCopied };
  struct Case {
    const char* name;
    Damage damage;
  };
  for (const Case& c : std::vector<Case>{{"one byte of a record in a leaf page", RecordByte},
                                         {"one byte of an interior page", InteriorByte},
                                         {"one byte of a page of an index", IndexByte},
                                         {"one byte of a free page", FreePageByte},
                                         {"a page zeroed", ZeroedPage},
                                         {"the file cut short", CutFile},
                                         // A write that went to the wrong place: a whole page,
                                         // sum and all, over another of its kind.
                                         {"a leaf of the records copied over another", LeafCopied},
                                         {"a leaf of an index copied over another", IndexLeafCopied}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file("2024abiv"), isd = path + ".ISD";
    // Records past kChecksumRecords are put and deleted again, leaving free pages.
    fill(path, kChecksumRecords + 400);
    {
      int32_t h;
      ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
      ASSERT_EQ(isam::beginTransaction(h), 0);
      for (int i = kChecksumRecords + 1; i <= kChecksumRecords + 400; ++i) ASSERT_EQ(VmxDelete(h, checksumKey(i)), 0);
      ASSERT_EQ(isam::commitTransaction(h), 0);
      EXPECT_EQ(VmxClose(h), 0);
    }
    ASSERT_EQ(reservedBytes(isd), kReserve);
    const std::vector<int> leaves = isamtest::pagesOf(isd, "records", "leaf");
    const std::vector<int> inner = isamtest::pagesOf(isd, "records", "internal");
    const std::vector<int> indexLeaves = isamtest::pagesOf(isd, "ix2", "leaf");
    ASSERT_FALSE(inner.empty());
    const auto pages = uint32_t(std::filesystem::file_size(isd) / kPage);
    uint32_t page = 0;
    switch (c.damage) {
      case RecordByte:
        page = uint32_t(leaves[leaves.size() / 2]);
        changeInvoiceDigit(isd, page);
        break;
      case InteriorByte:
        page = uint32_t(inner.front());
        checksumWriteBytes(isd, uint64_t(page - 1) * kPage + kPage - 100, "\x5a");
        break;
      case IndexByte:
        page = uint32_t(indexLeaves[indexLeaves.size() / 2]);
        checksumWriteBytes(isd, uint64_t(page - 1) * kPage + kPage - 40, "\x01");
        break;
      case FreePageByte:
        page = aFreePage(isd);
        ASSERT_NE(page, 0u);
        checksumWriteBytes(isd, uint64_t(page - 1) * kPage + 2000, "\x33");
        break;
      case ZeroedPage:
        page = uint32_t(leaves[leaves.size() / 3]);
        checksumWriteBytes(isd, uint64_t(page - 1) * kPage, std::string(kPage, '\0'));
        break;
      case LeafCopied:
      case IndexLeafCopied: {
        const std::vector<int>& kind = c.damage == LeafCopied ? leaves : indexLeaves;
        ASSERT_GE(kind.size(), 3u);
        page = uint32_t(kind[kind.size() / 2]);
        checksumWriteBytes(isd, uint64_t(page - 1) * kPage, readBytes(isd, uint64_t(kind[kind.size() / 2 + 1] - 1) * kPage, kPage));
        break;
      }
      case CutFile:
        // In the middle of a page, a quarter of the file gone.
        std::filesystem::resize_file(isd, std::filesystem::file_size(isd) * 3 / 4 / kPage * kPage + 1000);
        break;
    }

    const std::vector<uint32_t> failing = failingPages(path);
    if (c.damage == CutFile) {
      // The part of a page left at the end and every page the header still counts after it.
      std::vector<uint32_t> missing;
      for (auto n = uint32_t(std::filesystem::file_size(isd) / kPage + 1); n <= pages; ++n) missing.push_back(n);
      EXPECT_EQ(failing, missing);
    } else {
      EXPECT_EQ(failing, std::vector<uint32_t>{page});
    }
    const int damaged = readEverything(path, kChecksumRecords);
    if (c.damage == FreePageByte) {
      EXPECT_EQ(damaged, 0); // nothing reads a free page
    } else {
      EXPECT_GT(damaged, 0);
    }

    // The rebuild names the pages whose checksum failed, and leaves a file that checks whole.
    const Rebuilt rebuilt = rebuild(path);
    if (page) {
      EXPECT_NE(rebuilt.message.find("Pagine danneggiate: " + std::to_string(page)), std::string::npos) << rebuilt.message;
    }
    // What it found is answered beside the words, for callers that must not read them.
    EXPECT_TRUE(rebuilt.found.damagedPages);
    if (c.damage == FreePageByte || c.damage == IndexByte || c.damage == IndexLeafCopied) {
      EXPECT_EQ(rebuilt.status, 0) << rebuilt.message;
      EXPECT_FALSE(rebuilt.found.lostRecords);
      EXPECT_EQ(readEverything(path, kChecksumRecords), 0);
    } else {
      EXPECT_EQ(rebuilt.status, isam::Corrupt) << rebuilt.message;
      EXPECT_TRUE(rebuilt.found.lostRecords);
    }
    EXPECT_EQ(failingPages(path), std::vector<uint32_t>{});
    EXPECT_EQ(reservedBytes(isd), kReserve);
  }
}

// A scan takes its whole range in one go: a damaged page anywhere in it, the first the scan reads
// or one far into it, of the records or of the index it follows, still ends it with 20 after the
// records of the pages before it, each of them as it was put; and so does the same scan again on
// the same handle.
TEST(PageChecksums, AScanMeetsADamagedPageWhereverItsReadFindsIt) {
  struct Case {
    const char* name;
    const char* tree;
    double at; // the place among the tree's leaves, in key order
    int index;
  };
  for (const Case& c : std::vector<Case>{{"the first leaf of the records", "records", 0.0, 0},
                                         {"a leaf a third into the records", "records", 0.34, 0},
                                         {"the last leaf of the records", "records", 1.0, 0},
                                         {"a leaf halfway into an index", "ix2", 0.5, 2}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file("2024abra"), isd = path + ".ISD";
    fill(path, kChecksumRecords);
    const std::vector<int> leaves = isamtest::pagesOf(isd, c.tree, "leaf");
    ASSERT_GE(leaves.size(), 10u);
    const auto page = uint32_t(leaves[std::min(size_t(c.at * double(leaves.size())), leaves.size() - 1)]);
    if (c.index == 0) {
      changeInvoiceDigit(isd, page);
    } else {
      checksumWriteBytes(isd, uint64_t(page - 1) * kPage + kPage - 40, "\x01");
    }
    int32_t h;
    ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    for (int round = 0; round < 2; ++round) {
      int seen = 0;
      EXPECT_EQ(isam::scan(h, {c.index, {}, {}, false},
                           [&](const std::string& k, const Record& got) {
                             EXPECT_EQ(got, record(std::stoi(k))) << k;
                             ++seen;
                             return true;
                           }),
                isam::Corrupt);
      EXPECT_LT(seen, kChecksumRecords);
    }
    EXPECT_EQ(VmxClose(h), 0);
  }
}

// A scan reads the pages of its range ahead of itself, a window at a time. What it read ahead is
// the file only while its read lock lasts: after another connection's commit, the next find and
// the next scan read that connection's records wherever they lie, the end of the file included,
// where the last scan's window lies.
TEST(PageChecksums, PagesReadAheadNeverOutliveTheReadLockTheyWereReadUnder) {
  TempDir dir;
  const std::string path = dir.file("2024abra");
  fill(path, kChecksumRecords);
  int32_t reader, writer;
  ASSERT_EQ(VmxOpen(path, 0, 3, reader, ""), 0);
  ASSERT_EQ(VmxOpen(path, 0, 3, writer, ""), 0);
  std::vector<Record> expected{Record{}};
  for (int i = 1; i <= kChecksumRecords; ++i) expected.push_back(record(i));
  auto scanMatches = [&] {
    int seen = 0;
    EXPECT_EQ(isam::scan(reader, {0, {}, {}, false},
                         [&](const std::string& k, const Record& got) {
                           EXPECT_EQ(got, expected[size_t(std::stoi(k))]) << k;
                           ++seen;
                           return true;
                         }),
              0);
    EXPECT_EQ(seen, kChecksumRecords);
  };
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    scanMatches();
    for (int i : {1, kChecksumRecords / 2, kChecksumRecords}) {
      expected[size_t(i)][2] = "Rettifica " + std::to_string(round) + " della fattura n. " + std::to_string(i);
      ASSERT_EQ(VmxPut(writer, checksumKey(i), expected[size_t(i)], isam::Rewrite), 0);
    }
    for (int i : {kChecksumRecords, kChecksumRecords / 2, 1}) {
      std::string k2, k3;
      Record got;
      ASSERT_EQ(VmxGet(reader, 0, isam::Find, checksumKey(i), k2, k3, got), 0);
      EXPECT_EQ(got, expected[size_t(i)]) << i;
    }
  }
  scanMatches();
  EXPECT_EQ(VmxClose(writer), 0);
  EXPECT_EQ(VmxClose(reader), 0);
}

// Byte 20 of the first page, set to every value, alone and with a record's byte changed too: a
// summed file is read whole or refused with 20 and never converted again (its one changed bit
// would otherwise switch the checks off and have fresh sums stamped over the other damage), and
// the tools name the first page.
TEST(PageChecksums, AChangedReserveByteNeverSwitchesTheChecksOff) {
  TempDir dir;
  const std::string path = dir.file("2024abrs"), isd = path + ".ISD", saved = dir.file("saved");
  fill(path, 300);
  keepFiles(path, saved);
  const std::vector<int> leaves = isamtest::pagesOf(isd, "records", "leaf");
  ASSERT_GT(leaves.size(), 2u);
  const auto recordPage = uint32_t(leaves[leaves.size() / 2]);
  for (int value = 0; value < 256; ++value)
    for (const bool recordToo : {false, true}) {
      SCOPED_TRACE(testing::Message() << "byte 20 = " << value << (recordToo ? ", a record changed" : ""));
      putBackFiles(saved, path);
      checksumWriteBytes(isd, 20, std::string(1, char(value)));
      if (recordToo) changeInvoiceDigit(isd, recordPage);
      const std::string damaged = wholeFile(isd);
      const int refused = readEverything(path, 300);
      const std::vector<uint32_t> failing = failingPages(path);
      if (value == kReserve) {
        EXPECT_EQ(refused > 0, recordToo);
        EXPECT_EQ(failing, recordToo ? std::vector<uint32_t>{recordPage} : std::vector<uint32_t>{});
        continue;
      }
      EXPECT_EQ(refused, 1); // the opening says 20
      ASSERT_FALSE(failing.empty());
      EXPECT_EQ(failing.front(), 1u);
      ASSERT_EQ(wholeFile(isd), damaged) << "the opening changed the file";
    }
  // The tools finish on it and name it; the rebuild gives back every record it can still read.
  for (const int value : {0, 7, 9, 255}) {
    SCOPED_TRACE(testing::Message() << "byte 20 = " << value);
    putBackFiles(saved, path);
    checksumWriteBytes(isd, 20, std::string(1, char(value)));
    const Dumped dumped = isamdump(path);
    EXPECT_EQ(dumped.exit, 1);
    EXPECT_NE(dumped.output.find("pages failing their checksum: 1"), std::string::npos) << dumped.output;
    const Rebuilt rebuilt = rebuild(path);
    EXPECT_NE(rebuilt.message.find("Pagine danneggiate: 1"), std::string::npos) << rebuilt.message;
    EXPECT_EQ(readEverything(path, 300), 0);
    EXPECT_EQ(reservedBytes(isd), kReserve);
  }
}

// The header's numbers set to wild values, as damage leaves them (the first page's sum fails) or
// as if a writer had summed them (it holds): every read gives the record or 20, and the page
// check, isamdump and the rebuild finish at a cost bounded by the file's size and name what they
// can.
TEST(PageChecksums, WildNumbersInTheHeaderCostNoMoreThanTheFile) {
  struct Case {
    const char* name;
    uint64_t at;
    uint32_t value;
    bool summedAgain;
  };
  TempDir dir;
  const std::string path = dir.file("2024abwn"), isd = path + ".ISD", saved = dir.file("saved");
  fill(path, 300);
  keepFiles(path, saved);
  const auto pages = uint32_t(std::filesystem::file_size(isd) / kPage);
  for (const Case& c : std::vector<Case>{{"page count 2^24", 28, 0x01000000, false},
                                         {"page count 2^32-1", 28, 0xFFFFFFFF, false},
                                         {"page count 0", 28, 0, false},
                                         {"free-page count 2^32-1", 36, 0xFFFFFFFF, false},
                                         {"change counter 2^32-1", 24, 0xFFFFFFFF, false},
                                         {"version-valid-for 2^31", 92, 0x80000000, false},
                                         {"page count 2^24, summed again", 28, 0x01000000, true},
                                         {"page count 2^32-1, summed again", 28, 0xFFFFFFFF, true},
                                         {"free-page count 2^32-1, summed again", 36, 0xFFFFFFFF, true}}) {
    SCOPED_TRACE(c.name);
    putBackFiles(saved, path);
    writeBigEndian32(isd, c.at, c.value);
    if (c.summedAgain) restampPage(isd, 1);
    readEverything(path, 300);
    const std::vector<uint32_t> failing = failingPages(path);
    EXPECT_LE(failing.size(), 2 * size_t(pages));
    if (!c.summedAgain) {
      EXPECT_EQ(failing, std::vector<uint32_t>{1});
    }
    if (c.summedAgain && c.at == 28) {
      EXPECT_EQ(failing.front(), pages + 1);
    }
    const Dumped dumped = isamdump(path);
    EXPECT_TRUE(dumped.exit == 0 || dumped.exit == 1) << dumped.output;
    if (!c.summedAgain) {
      EXPECT_NE(dumped.output.find("pages failing their checksum: 1\n"), std::string::npos) << dumped.output;
    }
    const Rebuilt rebuilt = rebuild(path);
    EXPECT_TRUE(rebuilt.status == 0 || rebuilt.status == isam::Corrupt) << rebuilt.message;
    if (!c.summedAgain) {
      EXPECT_NE(rebuilt.message.find("Pagine danneggiate: 1"), std::string::npos) << rebuilt.message;
    }
    EXPECT_EQ(readEverything(path, 300), 0);
    EXPECT_EQ(failingPages(path), std::vector<uint32_t>{});
  }
}

// A rewrite killed once its pages are in the file but before its journal is emptied leaves a
// journal the next opening plays back. With one byte of a page's copy in it changed (not one of
// the bytes SQLite's own journal check samples), the playback stops with 20 before it writes
// anything: nothing is served, the file and the journal stay as they were for the rebuild, and
// the page check and isamdump name the page. Unchanged, the same journal plays back.
// (Checked are the journals this version writes, marked in their first header.)
TEST(PageChecksums, AJournalCopyThatFailsItsSumStopsThePlaybackWith20) {
  TempDir dir;
  const std::string path = dir.file("2024abjr"), isd = path + ".ISD", isf = path + ".ISF";
  const std::string saved = dir.file("saved"), hot = dir.file("hot");
  fill(path, kChecksumRecords);
  keepFiles(path, saved);
  leaveKilledRewrite(path, saved, kChecksumRecords);
  keepFiles(path, hot);

  const std::string journal = wholeFile(isf);
  const uint32_t sector = be32(journal, 20), pageSize = be32(journal, 24);
  ASSERT_EQ(pageSize, kPage);
  uint64_t copy = sector;
  while (copy + 8 + kPage <= journal.size() && be32(journal, copy) == 1) copy += 8 + kPage;
  ASSERT_LE(copy + 8 + kPage, journal.size());
  const uint32_t page = be32(journal, copy);
  // SQLite's journal check samples the bytes 200 apart that end 200 before the page's end.
  checksumWriteBytes(isf, copy + 4 + 1001, std::string(1, char(journal[copy + 4 + 1001] ^ 0x01)));
  const std::string damagedFile = wholeFile(isd), damagedJournal = wholeFile(isf);

  EXPECT_EQ(readEverything(path, kChecksumRecords), 1); // the opening says 20
  EXPECT_EQ(wholeFile(isd), damagedFile);
  EXPECT_EQ(wholeFile(isf), damagedJournal);
  EXPECT_EQ(failingPages(path), std::vector<uint32_t>{page});
  const Dumped dumped = isamdump(path);
  EXPECT_EQ(dumped.exit, 1);
  EXPECT_NE(dumped.output.find("pages failing their checksum: " + std::to_string(page) + "\n"), std::string::npos)
      << dumped.output;
  EXPECT_EQ(wholeFile(isd), damagedFile);

  putBackFiles(hot, path);
  EXPECT_EQ(readEverything(path, kChecksumRecords), 0); // played back: every record as before the rewrite
  EXPECT_EQ(std::filesystem::file_size(isf), 0u);
  // A journal without the engine's mark beside a file of the second kind, which no version that
  // did not mark its journals wrote, is checked all the same: its copies hold, and it plays back.
  putBackFiles(hot, path);
  ASSERT_NE(readBytes(isf, 28, 4), std::string(4, '\0')); // marked (and sealed)
  checksumWriteBytes(isf, 28, std::string(4, '\0'));
  EXPECT_EQ(readEverything(path, kChecksumRecords), 0);
}

// A file made before pages carried checksums reads as it is, and gains them at the first opening
// that can convert it: not while another process reads it, then whole.
TEST(PageChecksums, AFileWithoutChecksumsIsReadAsItIsAndGainsThemOnceWhole) {
  TempDir dir;
  const std::string path = dir.file("2024abpc"), isd = path + ".ISD";
  fill(path, 500, SumKind::None);
  ASSERT_EQ(reservedBytes(isd), 0);

  // Another process holds a read: the opening cannot convert and reads the file unchecked.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t reader = isamtest::child([&] {
    isam::detail::setPageChecksums(false); // an older version
    int32_t h;
    std::string k2, k3;
    Record r;
    char c = 0;
    if (VmxOpen(path, 0, 3, h, "").code() || isam::holdReads(h).code() || VmxGet(h, 0, isam::Find, checksumKey(1), k2, k3, r).code()) _exit(1);
    if (write(ready[1], "x", 1) != 1 || read(release[0], &c, 1) != 1) _exit(1);
    _exit(0);
  });
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(readEverything(path, 500), 0);
  EXPECT_EQ(reservedBytes(isd), 0);
  EXPECT_EQ(failingPages(path), std::vector<uint32_t>{});
  ASSERT_EQ(write(release[1], "x", 1), 1);
  EXPECT_EQ(isamtest::waitExit(reader), 0);

  // The next opening converts it, every record as it was.
  const auto before = std::filesystem::file_size(isd);
  EXPECT_EQ(readEverything(path, 500), 0);
  EXPECT_EQ(reservedBytes(isd), kReserve);
  EXPECT_TRUE(isamtest::integrityOk(isd));
  EXPECT_EQ(failingPages(path), std::vector<uint32_t>{});
  // And only once: later openings leave the file alone.
  const auto converted = std::filesystem::last_write_time(isd);
  EXPECT_EQ(readEverything(path, 500), 0);
  EXPECT_EQ(std::filesystem::last_write_time(isd), converted);
  EXPECT_GE(std::filesystem::file_size(isd), before);
}

TEST(PageChecksums, TheRebuildGivesAFileWithoutChecksumsItsChecksums) {
  TempDir dir;
  const std::string path = dir.file("2024abpc"), isd = path + ".ISD";
  fill(path, 300, SumKind::None);
  const Rebuilt rebuilt = rebuild(path);
  EXPECT_EQ(rebuilt.status, 0);
  EXPECT_EQ(rebuilt.message, "-EOF-,");
  EXPECT_EQ(reservedBytes(isd), kReserve);
  EXPECT_EQ(readEverything(path, 300), 0);
}

// A conversion killed at every one of its disk operations leaves a file that opens and reads
// every record: the old one, or the converted one; and no page of it is ever reported damaged.
// An old file with free pages shrinks in the conversion, and SQLite ends the conversion's
// transaction before it cuts the file: killed in between, the file keeps old pages past its
// header's count, which are no part of it and go at the next writable opening. Files summed the
// first way are converted the same way, once. The next opening converts it.
TEST(PageChecksums, AConversionKilledAtAnyPointLeavesTheOldFileOrTheConvertedOne) {
  struct Case {
    const char* name;
    SumKind from;
    bool freePages;
  };
  for (const Case& c : std::vector<Case>{{"an old file without free pages", SumKind::None, false},
                                         {"an old file with free pages", SumKind::None, true},
                                         {"a file summed the first way, with free pages", SumKind::Content, true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file("2024abpc"), isd = path + ".ISD";
    const std::string saved = dir.file("saved");
    fill(path, c.freePages ? 600 : 300, c.from);
    if (c.freePages) {
      deleteSecondHalf(path, c.from);
      ASSERT_GT(be32(readBytes(isd, 0, 100), 36), 0u);
    }
    const int oldReserve = isam::detail::reserveOf(c.from);
    ASSERT_EQ(reservedBytes(isd), oldReserve);
    keepFiles(path, saved);
    int old = 0, converted = 0, pastCount = 0;
    for (int point = 0;; ++point) {
      ASSERT_LT(point, 5000) << "the conversion never ended";
      putBackFiles(saved, path);
      const pid_t pid = isamtest::child([&] {
        isam::detail::setCrashAfterDiskOperations(point);
        int32_t h;
        _exit(VmxOpen(path, 0, 3, h, "").code());
      });
      const int exit = isamtest::waitExit(pid);
      if (exit == 0) break; // the conversion ran to its end
      ASSERT_EQ(exit, isam::detail::kCrashExitCode) << point;
      // With no journal to roll back, the file is as the next opening finds it.
      if (std::filesystem::file_size(path + ".ISF") == 0) {
        if (std::filesystem::file_size(isd) > uint64_t(be32(readBytes(isd, 0, 100), 28)) * kPage) ++pastCount;
        ASSERT_EQ(failingPages(path), std::vector<uint32_t>{}) << "killed at " << point;
      }
      // Read as it was left, converting nothing.
      actAsVersionWith(c.from);
      const int damaged = readEverything(path, 300);
      actAsVersionWith(SumKind::Place);
      ASSERT_EQ(damaged, 0) << "killed at " << point;
      const bool wasConverted = reservedBytes(isd) == kReserve;
      ASSERT_TRUE(wasConverted || reservedBytes(isd) == oldReserve) << point;
      // That opening cut what lay past the count: the file is exactly its pages.
      ASSERT_EQ(std::filesystem::file_size(isd), uint64_t(be32(readBytes(isd, 0, 100), 28)) * kPage) << point;
      ASSERT_EQ(failingPages(path), std::vector<uint32_t>{}) << point;
      ASSERT_TRUE(isamtest::integrityOk(isd)) << point;
      (wasConverted ? converted : old) += 1;
    }
    EXPECT_GT(old, 0);
    if (c.freePages) {
      EXPECT_GT(pastCount, 0) << "no kill fell between the commit and the cut";
    }
    // Converted with no kill, and by the next opening after any kill.
    EXPECT_EQ(readEverything(path, 300), 0);
    EXPECT_EQ(reservedBytes(isd), kReserve);
    EXPECT_EQ(failingPages(path), std::vector<uint32_t>{});
    RecordProperty(std::string(c.name) + ": old", old);
    RecordProperty(std::string(c.name) + ": converted", converted);
  }
}

// A compaction of a summed file with free pages, killed at every disk operation: SQLite ends its
// transaction before it cuts the file, so a kill in between leaves pages of the file before it,
// whole and summed, past the header's count. The next opening cuts them: the file is sound, its
// records all there.
TEST(PageChecksums, ACompactionKilledAtAnyPointIsSoundAtTheNextOpening) {
  TempDir dir;
  const std::string path = dir.file("2024abcp"), isd = path + ".ISD", saved = dir.file("saved");
  fill(path, 600);
  deleteSecondHalf(path, SumKind::Place);
  keepFiles(path, saved);
  int32_t h;
  int pastCount = 0;
  for (int point = 0;; ++point) {
    ASSERT_LT(point, 5000) << "the compaction never ended";
    putBackFiles(saved, path);
    const int exit = isamtest::waitExit(isamtest::child([&] {
      int32_t child;
      if (VmxOpen(path, 0, 3, child, "").code()) _exit(1);
      isam::detail::setCrashAfterDiskOperations(point);
      _exit(isam::compactFile(child).code());
    }));
    if (exit != 0) {
      ASSERT_EQ(exit, isam::detail::kCrashExitCode) << point;
    }
    pastCount += std::filesystem::file_size(path + ".ISF") == 0 &&
                 std::filesystem::file_size(isd) > uint64_t(be32(readBytes(isd, 0, 100), 28)) * kPage;
    ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0) << point;
    EXPECT_TRUE(isam::fileSound(h)) << "killed at " << point;
    EXPECT_EQ(VmxClose(h), 0);
    ASSERT_EQ(readEverything(path, 300), 0) << point;
    if (exit == 0) break;
  }
  EXPECT_GT(pastCount, 0) << "no kill fell between the commit and the cut";
}

// A killed rewrite's journal with one number of its header changed, beside a file of each kind:
// every opening ends with the state before the rewrite, or with 20 and the file and the journal
// as they were; never with part of the rewrite served, never with the file cut or grown. The
// rebuild never answers success with a record missing or in its uncommitted state.
TEST(PageChecksums, AJournalHeaderIsTrustedNoMoreThanAPage) {
  constexpr int kCount = 700;
  struct Field {
    const char* name;
    uint64_t at;
  };
  for (const SumKind kind : {SumKind::None, SumKind::Place}) {
    TempDir dir;
    const std::string path = dir.file("2024abjh"), isd = path + ".ISD", isf = path + ".ISF";
    const std::string saved = dir.file("saved"), hot = dir.file("hot");
    fill(path, kCount, kind);
    const auto committedSize = std::filesystem::file_size(isd);
    keepFiles(path, saved);
    leaveKilledRewrite(path, saved, kCount, kind);
    keepFiles(path, hot);
    const auto pages = uint32_t(committedSize / kPage);
    for (const Field& field : std::vector<Field>{
             {"record count", 8}, {"pages before", 16}, {"sector size", 20}, {"page size", 24}, {"mark", 28}})
      for (const uint32_t value : {0u, 1u, pages + 1, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(testing::Message() << (kind == SumKind::None ? "old file, " : "summed file, ") << field.name << " = "
                                        << value);
        putBackFiles(hot, path);
        writeBigEndian32(isf, field.at, value);
        const std::string file = wholeFile(isd), journal = wholeFile(isf);
        int32_t h;
        const isam::Status opened = VmxOpen(path, 0, 3, h, "");
        if (opened == 0) {
          EXPECT_EQ(VmxClose(h), 0);
          EXPECT_EQ(readEverything(path, kCount), 0);
          EXPECT_EQ(std::filesystem::file_size(isf), 0u);
        } else {
          EXPECT_EQ(opened, isam::Corrupt);
          EXPECT_EQ(wholeFile(isd), file);
          EXPECT_EQ(wholeFile(isf), journal);
          EXPECT_FALSE(failingPages(path).empty());
        }
        const Rebuilt rebuilt = rebuild(path);
        EXPECT_TRUE(rebuilt.status == 0 || rebuilt.status == isam::Corrupt) << rebuilt.message;
        if (rebuilt.status == 0) {
          EXPECT_EQ(readEverything(path, kCount), 0) << rebuilt.message;
          EXPECT_GE(std::filesystem::file_size(isd), committedSize / 2);
        } else {
          // A seal that fails leaves no copy of its section placed by its number alone beside a
          // file whose sums are not bound to their pages: those pages are named, not guessed.
          EXPECT_NE(rebuilt.message.find("Record persi"), std::string::npos) << rebuilt.message;
        }
        EXPECT_LE(std::filesystem::file_size(isd), committedSize * 2);
      }
  }
}

// The same killed rewrite with a copy in its journal failing its sum, and with the file's first
// page put back from before the file gained its sums: the rebuild recovers every record whose
// page holds its sum, as it was committed, and names what it could not.
TEST(PageChecksums, TheRebuildRecoversTheCommittedStateOfEveryPageItCanTell) {
  constexpr int kCount = 2000;
  TempDir dir;
  const std::string path = dir.file("2024abrc"), isd = path + ".ISD", isf = path + ".ISF", saved = dir.file("saved");
  // Recovered: each record found is the one committed; returns how many are found.
  const auto recovered = [&] {
    int32_t h;
    EXPECT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    int found = 0;
    EXPECT_EQ(isam::scan(h, {0, {}, {}, false},
                         [&](const std::string& k, const Record& got) {
                           EXPECT_EQ(got, record(std::stoi(k))) << k;
                           ++found;
                           return true;
                         }),
              0);
    EXPECT_EQ(VmxClose(h), 0);
    return found;
  };
  {
    SCOPED_TRACE("a journal copy failing its sum");
    fill(path, kCount);
    keepFiles(path, saved);
    leaveKilledRewrite(path, saved, kCount);
    const std::string journal = wholeFile(isf);
    const uint32_t sector = be32(journal, 20);
    uint64_t copy = sector;
    while (copy + 8 + kPage <= journal.size() && be32(journal, copy) == 1) copy += 8 + kPage;
    ASSERT_LE(copy + 8 + kPage, journal.size());
    checksumWriteBytes(isf, copy + 4 + 1001, std::string(1, char(journal[copy + 4 + 1001] ^ 0x01)));
    const Rebuilt rebuilt = rebuild(path);
    // The page whose copy fails is not known as committed: its records are named as lost, or
    // the page held none (an index's, found again from the records).
    const int found = recovered();
    EXPECT_GT(found, kCount / 2);
    if (rebuilt.status == 0) {
      EXPECT_EQ(found, kCount) << rebuilt.message;
    } else {
      EXPECT_EQ(rebuilt.status, isam::Corrupt);
      EXPECT_NE(rebuilt.message.find("Record persi"), std::string::npos) << rebuilt.message;
    }
  }
  {
    SCOPED_TRACE("a first page of the first kind on a converted file");
    std::filesystem::remove_all(saved);
    for (const char* ext : {".ISD", ".ISF", ".ISM"}) std::filesystem::remove(path + ext);
    fill(path, kCount, SumKind::Content);
    const std::string before = readBytes(isd, 0, kPage);
    int32_t h;
    ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0); // converts it
    EXPECT_EQ(VmxClose(h), 0);
    ASSERT_EQ(reservedBytes(isd), kReserve);
    checksumWriteBytes(isd, 0, before);
    const Rebuilt rebuilt = rebuild(path);
    EXPECT_TRUE(rebuilt.status == 0 || rebuilt.status == isam::Corrupt) << rebuilt.message;
    EXPECT_EQ(recovered(), kCount) << rebuilt.message;
  }
}

// A whole file followed by a long tail of zeros the file system keeps as a hole: an opening and
// the rebuild finish with a status, reading no more than the file's real pages, and the disk is
// not filled.
TEST(PageChecksums, ALongTailOfZerosCostsNothing) {
  for (const SumKind kind : {SumKind::None, SumKind::Place}) {
    SCOPED_TRACE(kind == SumKind::None ? "old file" : "summed file");
    TempDir dir;
    const std::string path = dir.file("2024abzt"), isd = path + ".ISD";
    fill(path, 300, kind);
    const auto whole = std::filesystem::file_size(isd);
    std::filesystem::resize_file(isd, whole + (uint64_t(1) << 40));
    const pid_t pid = isamtest::child([&] {
      alarm(300); // a hang ends the child, never the test run
      int32_t h;
      const isam::Status opened = VmxOpen(path, 0, 3, h, "");
      if (opened == 0) { EXPECT_EQ(VmxClose(h), 0); }
      std::vector<uint32_t> failing;
      if (isam::pagesFailingChecksum(path, failing) != 0) _exit(90);
      const Rebuilt rebuilt = rebuild(path);
      _exit(rebuilt.status == 0 || rebuilt.status == isam::Corrupt ? 0 : 91);
    });
    EXPECT_EQ(isamtest::waitExit(pid), 0);
    struct stat st;
    ASSERT_EQ(::stat(isd.c_str(), &st), 0);
    EXPECT_LT(uint64_t(st.st_blocks) * 512, whole * 4) << "the tail was written out";
    EXPECT_EQ(readEverything(path, 300), 0);
  }
}

// isamdump on a file a crash left with a journal says the journal waits for the program, and
// leaves both files as they are.
TEST(PageChecksums, IsamdumpSaysAJournalWaitsToBePlayedBack) {
  TempDir dir;
  const std::string path = dir.file("2024abjw"), isd = path + ".ISD", isf = path + ".ISF", saved = dir.file("saved");
  fill(path, 700);
  keepFiles(path, saved);
  leaveKilledRewrite(path, saved, 700);
  const std::string file = wholeFile(isd), journal = wholeFile(isf);
  const Dumped dumped = isamdump(path);
  EXPECT_EQ(dumped.exit, 1);
  EXPECT_NE(dumped.output.find("waiting to be played back"), std::string::npos) << dumped.output;
  EXPECT_EQ(dumped.output.find("status"), std::string::npos) << dumped.output;
  EXPECT_EQ(wholeFile(isd), file);
  EXPECT_EQ(wholeFile(isf), journal);
}

} // namespace

namespace {

// Every record a file holds, by key, read through one scan; the scan's status in `status`.
std::map<std::string, Record> recordsIn(const std::string& path, int16_t& status) {
  std::map<std::string, Record> out;
  int32_t h;
  status = VmxOpen(path, 0, 3, h, "").code();
  if (status != 0) return out;
  status = isam::scan(h, {0, {}, {}, false}, [&](const std::string& k, const Record& r) {
    out[k] = r;
    return true;
  }).code();
  EXPECT_EQ(VmxClose(h), 0);
  return out;
}

} // namespace

// A journal whole in itself but of another state than the file beside it (an earlier committed
// transaction's, put back beside the file, with its mark cleared or made unplayable too, and
// another file's) is never played back: the opening says 20 and leaves both files as they are,
// and the rebuild gives back every committed record.
TEST(HotJournals, AJournalThatDoesNotBelongToTheFileIsRefusedAndTheRebuildKeepsEveryCommit) {
  constexpr int kCount = 1500, kAdded = 400;
  TempDir dir;
  const std::string path = dir.file("2024abjb"), isd = path + ".ISD", isf = path + ".ISF";
  const std::string saved = dir.file("saved"), committed = dir.file("committed");
  fill(path, kCount);
  keepFiles(path, saved);
  // The journal of the first transaction as it stood just before its commit ended.
  leaveKilledRewrite(path, saved, kCount);
  const std::string earlier = wholeFile(isf);
  // Another file's journal, of a transaction of its own.
  const std::string other = dir.file("2024abjo"), otherSaved = dir.file("othersaved");
  fill(other, kCount / 2);
  keepFiles(other, otherSaved);
  leaveKilledRewrite(other, otherSaved, kCount / 2);
  const std::string another = wholeFile(other + ".ISF");

  // Both transactions committed: the rewrite, then added records.
  putBackFiles(saved, path);
  std::map<std::string, Record> expected;
  for (int i = 1; i <= kCount; ++i) expected[checksumKey(i)] = (i - 1) % 7 == 0 ? rewritten(i) : record(i);
  {
    int32_t h;
    ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    ASSERT_EQ(isam::beginTransaction(h), 0);
    for (int i = 1; i <= kCount; i += 7) ASSERT_EQ(VmxPut(h, checksumKey(i), rewritten(i), isam::Rewrite), 0);
    ASSERT_EQ(isam::commitTransaction(h), 0);
    for (int i = kCount + 1; i <= kCount + kAdded; ++i) {
      ASSERT_EQ(VmxPut(h, checksumKey(i), record(i), isam::InsertOnly), 0);
      expected[checksumKey(i)] = record(i);
    }
    EXPECT_EQ(VmxClose(h), 0);
  }
  keepFiles(path, committed);

  struct Case {
    const char* name;
    std::string journal;
  };
  std::string unmarked = earlier, unplayable = earlier;
  unmarked.replace(28, 4, std::string(4, '\0'));
  unplayable.replace(16, 4, std::string(4, '\xff')); // pages before the transaction
  for (const Case& c : std::vector<Case>{{"an earlier transaction's journal", earlier},
                                         {"its mark cleared", unmarked},
                                         {"made unplayable", unplayable},
                                         {"another file's journal", another}}) {
    SCOPED_TRACE(c.name);
    putBackFiles(committed, path);
    std::ofstream(isf, std::ios::binary | std::ios::trunc) << c.journal;
    const std::string file = wholeFile(isd);
    int32_t h;
    EXPECT_EQ(VmxOpen(path, 0, 3, h, ""), isam::Corrupt);
    EXPECT_EQ(wholeFile(isd), file);
    EXPECT_EQ(wholeFile(isf), c.journal);
    EXPECT_FALSE(failingPages(path).empty());

    const Rebuilt rebuilt = rebuild(path);
    int16_t status;
    const auto found = recordsIn(path, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(found.size(), expected.size()) << rebuilt.message;
    EXPECT_TRUE(found == expected) << rebuilt.message;
    EXPECT_EQ(rebuilt.status, 0) << rebuilt.message;
  }
}

// A rewrite spilling to the file in many journal sections, killed: a changed byte in a later
// section's header, its seal changed or lost, or its magic gone while later sections stand
// whole, is damage, and so is the last section's seal lost once the file was written under it;
// the journal as the kill left it plays back.
TEST(HotJournals, ALaterSectionHeaderThatCannotBeTrustedIsRefused) {
  TempDir dir;
  const std::string path = dir.file("2024absh"), isd = path + ".ISD", isf = path + ".ISF", saved = dir.file("saved");
  const std::string hot = dir.file("hot");
  fill(path, kChecksumRecords);
  keepFiles(path, saved);
  leaveKilledRewrite(path, saved, kChecksumRecords, SumKind::Place, 8);
  keepFiles(path, hot);
  const std::string journal = wholeFile(isf);
  const std::vector<uint64_t> headers = sectionsOf(journal).headers;
  ASSERT_GE(headers.size(), 3u) << "the rewrite did not spill in sections";
  ASSERT_NE(journal.substr(headers[1] + 28, 4), std::string(4, '\0')) << "a later section was not sealed";

  struct Case {
    const char* name;
    uint64_t at;
    std::string bytes;
    int16_t opened;
  };
  for (const Case& c : std::vector<Case>{{"as the kill left it", 0, journal.substr(0, 1), 0},
                                         {"a later section's seal lost", headers[1] + 28, std::string(4, '\0'), isam::Corrupt},
                                         {"the last section's seal lost after the file was written", headers.back() + 28,
                                          std::string(4, '\0'), isam::Corrupt},
                                         {"a later section's seal changed", headers[1] + 28, "\x01\x02\x03\x04", isam::Corrupt},
                                         {"a changed magic byte", headers[1] + 3, std::string(1, char(journal[3] ^ 0x5a)), isam::Corrupt},
                                         {"the magic gone", headers[1], std::string(8, '\0'), isam::Corrupt},
                                         {"the magic and count gone", headers[1], std::string(12, '\0'), isam::Corrupt},
                                         {"the record count gone", headers[1] + 8, std::string(4, '\0'), isam::Corrupt}}) {
    SCOPED_TRACE(c.name);
    putBackFiles(hot, path);
    checksumWriteBytes(isf, c.at, c.bytes);
    const std::string file = wholeFile(isd), changed = wholeFile(isf);
    if (c.opened == 0) {
      EXPECT_EQ(readEverything(path, kChecksumRecords), 0);
      continue;
    }
    int32_t h;
    EXPECT_EQ(VmxOpen(path, 0, 3, h, ""), c.opened);
    EXPECT_EQ(wholeFile(isd), file);
    EXPECT_EQ(wholeFile(isf), changed);
  }
}

// A put killed after its journal's records were synced, with the write of its first header's
// magic and record count cut short at each byte, as only a power loss leaves it: the data file
// was never written under it, so the file opens with the state before the put and nothing named.
TEST(HotJournals, AFirstHeaderWriteCutShortIsPassedOver) {
  constexpr int kCount = 600;
  TempDir dir;
  const std::string path = dir.file("2024abth"), isd = path + ".ISD", isf = path + ".ISF", saved = dir.file("saved");
  const std::string killed = dir.file("killed");
  fill(path, kCount);
  keepFiles(path, saved);
  const std::string before = wholeFile(isd);
  // The last point of the put whose journal holds its records but not yet its magic.
  int last = -1;
  for (int point = 0;; ++point) {
    ASSERT_LT(point, 200);
    putBackFiles(saved, path);
    const int exit = isamtest::waitExit(isamtest::child([&] {
      isam::detail::setCrashAfterDiskOperations(point);
      int32_t h;
      if (VmxOpen(path, 0, 3, h, "").code()) _exit(1);
      _exit(VmxPut(h, checksumKey(kCount + 1), record(kCount + 1), isam::InsertOnly).code());
    }));
    if (exit == 0) break;
    ASSERT_EQ(exit, isam::detail::kCrashExitCode);
    const std::string journal = wholeFile(isf);
    if (journal.size() > 512 && journal.compare(0, 12, std::string(12, '\0')) == 0 && wholeFile(isd) == before) {
      last = point;
      keepFiles(path, killed);
    }
  }
  ASSERT_GE(last, 0);
  putBackFiles(killed, path);
  const std::string journal = wholeFile(isf);
  const uint32_t sector = be32(journal, 20);
  const auto records = uint32_t((journal.size() - sector) / (kPage + 8));
  ASSERT_GT(records, 0u);
  std::string whole(reinterpret_cast<const char*>(isam::detail::kJournalMagic), 8);
  for (int shift = 24; shift >= 0; shift -= 8) whole += char(records >> shift);
  for (size_t written = 1; written <= whole.size(); ++written) {
    SCOPED_TRACE(testing::Message() << written << " bytes of the header written");
    putBackFiles(killed, path);
    checksumWriteBytes(isf, 0, whole.substr(0, written));
    EXPECT_EQ(isam::detail::hotJournalBeside(isd).damagedPages(), std::vector<uint32_t>{});
    EXPECT_EQ(readEverything(path, kCount), 0); // the put is not there, every record as before
    EXPECT_EQ(failingPages(path), std::vector<uint32_t>{});
    EXPECT_EQ(std::filesystem::file_size(isf), 0u);
  }
}

namespace {

// The records of a journal's first section: where each begins and the page number it carries.
struct JournalRecords {
  std::vector<uint64_t> at;
  std::vector<uint32_t> pages;
  std::vector<size_t> leaves; // the records whose copies hold the file's records
  uint32_t pagesBefore = 0;
  // A page the file had before the transaction that the section holds no copy of.
  uint32_t pageNotCopied() const {
    for (uint32_t n = 2; n <= pagesBefore; ++n)
      if (std::find(pages.begin(), pages.end(), n) == pages.end()) return n;
    return 0;
  }
};
JournalRecords firstSection(const std::string& journal) {
  JournalRecords out;
  const uint32_t sector = be32(journal, 20), records = be32(journal, 8);
  out.pagesBefore = be32(journal, 16);
  for (uint32_t i = 0; i < records; ++i) {
    out.at.push_back(sector + uint64_t(i) * (kPage + 8));
    out.pages.push_back(be32(journal, out.at.back()));
    if (journal.substr(out.at.back() + 4, kPage).find("Pagamento fattura") != std::string::npos) out.leaves.push_back(i);
  }
  return out;
}

std::string bigEndian(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

} // namespace

// A killed rewrite's journal with a copy's page number changed (to a page it holds no copy of,
// swapped with another's, lost to 0, the first page's moved), beside a file of each kind of sums:
// the journal this version wrote binds every copy to its page, so the opening says 20 and leaves
// both files as they are. The rebuild gives back every record as last committed where the sums
// bind the copies to their pages; beside a first-kind file it names the section's pages lost
// rather than guess where its copies go. Without the seal (an earlier version's journal) the
// first page's copy is still told by its header, and a copy of the second kind by its sum. The
// same journal unchanged, or as an earlier version wrote it (neither mark nor seal, or the mark
// of the versions before the seals and no seal), plays back; with this version's mark in place of
// its section's seal it is damage, as only a sealing process writes that mark.
TEST(HotJournals, ACopyWhosePageNumberChangedIsRefusedAndTheRebuildKeepsOnlyCommits) {
  constexpr int kCount = 1500;
  std::map<std::string, Record> committed = recordsUpTo(kCount);
  struct Case {
    const char* name;
    std::function<std::string(const std::string&, const JournalRecords&)> change;
    int16_t opened;
    bool secondKindOnly = false; // a first-kind copy without a seal tells no page of its own
    // Beside a first-kind file, a section whose seal fails has none of its copies placed by the
    // numbers they carry: the rebuild names those pages lost. Where a copy's number was changed,
    // the page it was the copy of is told by nothing at all, and is read as it lies.
    bool firstKindLoses = false, firstKindPageUntold = false;
  };
  const auto renumber = [](std::string journal, uint64_t at, uint32_t page) {
    return journal.replace(at, 4, bigEndian(page));
  };
  const std::vector<Case> cases{
      {"as the kill left it", [](const std::string& j, const JournalRecords&) { return j; }, 0},
      {"as an earlier version's", [](std::string j, const JournalRecords&) { return j.replace(28, 4, 4, '\0'); }, 0},
      {"as a version that marked its journals without sealing them wrote it",
       [](std::string j, const JournalRecords&) { return j.replace(28, 4, "ZSUM"); }, 0},
      {"its seal lost to the mark",
       [](std::string j, const JournalRecords&) {
         return j.replace(28, 4, reinterpret_cast<const char*>(isam::detail::kJournalMark), 4);
       },
       isam::Corrupt, false, true},
      {"a copy renumbered to a page it holds no copy of",
       [&](const std::string& j, const JournalRecords& r) {
         return renumber(j, r.at[r.leaves.back()], r.pageNotCopied());
       },
       isam::Corrupt, false, true, true},
      {"two copies' numbers swapped",
       [&](const std::string& j, const JournalRecords& r) {
         const size_t a = r.leaves.front(), b = r.leaves.back();
         return renumber(renumber(j, r.at[a], r.pages[b]), r.at[b], r.pages[a]);
       },
       isam::Corrupt, false, true},
      {"a copy's number lost to 0",
       [&](const std::string& j, const JournalRecords& r) { return renumber(j, r.at[r.leaves.front()], 0); },
       isam::Corrupt, false, true, true},
      {"the first page's copy renumbered",
       [&](const std::string& j, const JournalRecords& r) {
         const auto first = std::find(r.pages.begin(), r.pages.end(), 1u);
         return renumber(j, r.at[size_t(first - r.pages.begin())], r.pageNotCopied());
       },
       isam::Corrupt, false, true},
      {"an unsealed journal's first page copy renumbered",
       [&](std::string j, const JournalRecords& r) {
         const auto first = std::find(r.pages.begin(), r.pages.end(), 1u);
         return renumber(j.replace(28, 4, 4, '\0'), r.at[size_t(first - r.pages.begin())], r.pageNotCopied());
       },
       isam::Corrupt},
      {"an unsealed journal's copy with its number lost to 0",
       [&](std::string j, const JournalRecords& r) {
         return renumber(j.replace(28, 4, 4, '\0'), r.at[r.leaves.front()], 0);
       },
       isam::Corrupt, true},
  };
  for (const SumKind sums : {SumKind::Content, SumKind::Place}) {
    TempDir dir;
    const std::string path = dir.file("2024abrn"), isd = path + ".ISD", isf = path + ".ISF";
    const std::string saved = dir.file("saved"), hot = dir.file("hot");
    fill(path, kCount, sums);
    keepFiles(path, saved);
    leaveKilledRewrite(path, saved, kCount, sums);
    keepFiles(path, hot);
    const std::string journal = wholeFile(isf);
    const JournalRecords records = firstSection(journal);
    ASSERT_GE(records.leaves.size(), 2u);
    ASSERT_NE(records.pageNotCopied(), 0u);
    ASSERT_NE(journal.substr(28, 4), std::string(reinterpret_cast<const char*>(isam::detail::kJournalMark), 4))
        << "the section was not sealed";
    for (const Case& c : cases) {
      if (c.secondKindOnly && sums != SumKind::Place) continue;
      SCOPED_TRACE(testing::Message() << (sums == SumKind::Content ? "first kind, " : "second kind, ") << c.name);
      putBackFiles(hot, path);
      const std::string changed = c.change(journal, records);
      std::ofstream(isf, std::ios::binary | std::ios::trunc) << changed;
      const std::string file = wholeFile(isd);
      actAsVersionWith(sums); // read as a version of that kind, converting nothing
      int32_t h;
      const isam::Status opened = VmxOpen(path, 0, 3, h, "");
      EXPECT_EQ(opened, c.opened);
      if (opened == 0) { EXPECT_EQ(VmxClose(h), 0); }
      if (c.opened == 0) {
        int16_t status;
        EXPECT_TRUE(recordsIn(path, status) == committed);
        EXPECT_EQ(status, 0);
        actAsVersionWith(SumKind::Place);
        continue;
      }
      EXPECT_EQ(wholeFile(isd), file);
      EXPECT_EQ(wholeFile(isf), changed);
      EXPECT_FALSE(failingPages(path).empty());
      const Rebuilt rebuilt = rebuild(path);
      actAsVersionWith(SumKind::Place);
      int16_t status;
      const auto found = recordsIn(path, status);
      EXPECT_EQ(status, 0);
      const bool loses = c.firstKindLoses && sums == SumKind::Content;
      if (!(loses && c.firstKindPageUntold)) {
        for (const auto& [key, r] : found) EXPECT_EQ(r, committed[key]) << key << ": " << rebuilt.message;
      }
      if (loses) {
        EXPECT_EQ(rebuilt.status, isam::Corrupt) << rebuilt.message;
        EXPECT_NE(rebuilt.message.find("Record persi"), std::string::npos) << rebuilt.message;
        continue;
      }
      EXPECT_EQ(rebuilt.status, 0) << rebuilt.message;
      EXPECT_EQ(found.size(), committed.size()) << rebuilt.message;
    }
  }
}

// A first-kind file's rewrite spilling in many sealed journal sections, killed at every disk
// operation: the next opening finds the file as it was before the rewrite or after it, whole.
TEST(HotJournals, AFirstKindRewriteKilledAtEveryPointPlaysBack) {
  constexpr int kCount = 700;
  TempDir dir;
  const std::string path = dir.file("2024abfk"), saved = dir.file("saved");
  fill(path, kCount, SumKind::Content);
  keepFiles(path, saved);
  std::map<std::string, Record> before, after;
  for (int i = 1; i <= kCount; ++i) {
    before[checksumKey(i)] = record(i);
    after[checksumKey(i)] = (i - 1) % 7 == 0 ? rewritten(i) : record(i);
  }
  int hot = 0;
  for (int point = 0;; ++point) {
    SCOPED_TRACE(testing::Message() << "killed at " << point);
    ASSERT_LT(point, 5000) << "the rewrite never ended";
    const int exit = runRewriteKilledAt(path, saved, kCount, SumKind::Content, 8, point);
    hot += std::filesystem::file_size(path + ".ISF") > 0;
    actAsVersionWith(SumKind::Content);
    int16_t status;
    const auto found = recordsIn(path, status);
    actAsVersionWith(SumKind::Place);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(found == before || found == after);
    ASSERT_EQ(failingPages(path), std::vector<uint32_t>{});
    if (exit == 0) {
      EXPECT_TRUE(found == after);
      break;
    }
    ASSERT_EQ(exit, isam::detail::kCrashExitCode);
  }
  EXPECT_GT(hot, 10);
}

namespace {

// Leaves the file at `path` as a process writing it in many sections (`killedAt`) killed while
// SQLite writes the records of a section after at least `synced` synced ones: the journal ends
// in a header whose magic and count are not yet written.
LaidOut leaveKilledInASection(const std::string& path, const KilledAt& killedAt, size_t synced) {
  // From three quarters of the way on, where the sections are many and most disk operations
  // write records.
  for (int point = operationsOutlived(killedAt) * 3 / 4; point > 0; --point) {
    if (killedAt(point) != isam::detail::kCrashExitCode) continue;
    const std::string journal = wholeFile(path + ".ISF");
    const LaidOut laid = sectionsOf(journal);
    if (laid.headers.size() >= synced && laid.next + laid.sector + kPage + 8 <= journal.size() &&
        journal.compare(laid.next, 12, std::string(12, '\0')) == 0)
      return laid;
  }
  ADD_FAILURE() << "no kill left the journal ending in a section being written";
  return {};
}
// The same for the bulk rewrite of `count` records under a cache of eight pages.
LaidOut leaveRewriteKilledInASection(const std::string& path, const std::string& saved, int count, SumKind sums,
                                     size_t synced) {
  return leaveKilledInASection(
      path, [&](int point) { return runRewriteKilledAt(path, saved, count, sums, 8, point); }, synced);
}

// The files kept in `hot` put back with `journal` as their journal, opened as a version summing
// `sums` does: refused with 20, the file and the journal left as they were.
void expectRefused(const std::string& path, const std::string& hot, const std::string& journal, SumKind sums) {
  const std::string isd = path + ".ISD", isf = path + ".ISF";
  putBackFiles(hot, path);
  std::ofstream(isf, std::ios::binary | std::ios::trunc) << journal;
  const std::string file = wholeFile(isd);
  actAsVersionWith(sums);
  int32_t h;
  const isam::Status opened = VmxOpen(path, 0, 3, h, "");
  if (opened == 0) { EXPECT_EQ(VmxClose(h), 0); }
  actAsVersionWith(SumKind::Place);
  EXPECT_EQ(opened, isam::Corrupt);
  EXPECT_EQ(wholeFile(isd), file);
  EXPECT_EQ(wholeFile(isf), journal);
}

// The files kept in `hot` put back with `journal` as their journal, every record read as a version
// summing `sums` does; `status` as recordsIn says.
std::map<std::string, Record> recordsBeside(const std::string& path, const std::string& hot, const std::string& journal,
                                            SumKind sums, int16_t& status) {
  putBackFiles(hot, path);
  std::ofstream(path + ".ISF", std::ios::binary | std::ios::trunc) << journal;
  actAsVersionWith(sums);
  const auto found = recordsIn(path, status);
  actAsVersionWith(SumKind::Place);
  return found;
}

} // namespace

// A bulk rewrite killed in the middle, its journal ending in a section SQLite has not synced yet
// (the common shape of a kill in a large transaction), with one edit in its first, a middle or
// its last synced section: a copy's number changed, lost to 0, two numbers swapped, the seal
// changed. Whatever the last header holds, the journal is damage: the opening says 20 and both
// files stay as they are, beside a file without sums or with either kind. So is the journal with
// this version's mark and zeros where its synced sections' seals were: only a process that seals
// every section it syncs marks its journals, and it is never played back as an earlier version's.
// With the mark of the versions before the seals there, it is such a version's, and plays back.
TEST(HotJournals, ADisagreementAnywhereIsRefusedWhateverTheLastHeaderHolds) {
  for (const SumKind sums : {SumKind::None, SumKind::Content, SumKind::Place}) {
    TempDir dir;
    const std::string path = dir.file("2024abdg"), isd = path + ".ISD", isf = path + ".ISF";
    const std::string saved = dir.file("saved"), hot = dir.file("hot");
    fill(path, kChecksumRecords, sums);
    keepFiles(path, saved);
    const LaidOut laid = leaveRewriteKilledInASection(path, saved, kChecksumRecords, sums, 4);
    ASSERT_GE(laid.headers.size(), 4u);
    keepFiles(path, hot);
    const std::string journal = wholeFile(isf);
    // A page the file had before the rewrite that no record of the journal names.
    std::set<uint32_t> named;
    std::vector<uint64_t> headers = laid.headers;
    headers.push_back(laid.next);
    for (const uint64_t header : headers)
      for (uint64_t r = header + laid.sector; r + kPage + 8 <= journal.size() && be32(journal, r) != 0; r += kPage + 8)
        named.insert(be32(journal, r));
    uint32_t unnamed = 2;
    while (named.count(unnamed)) ++unnamed;
    ASSERT_LE(unnamed, be32(journal, 16));

    const std::vector<std::pair<const char*, size_t>> sections{
        {"the first section", 0}, {"a middle section", laid.headers.size() / 2}, {"the last synced section", laid.headers.size() - 1}};
    for (const auto& [where, index] : sections) {
      const uint64_t header = laid.headers[index];
      // Its records, those of pages other than the first (whose header tells it) first.
      std::vector<uint64_t> records;
      for (uint32_t i = 0; i < be32(journal, header + 8); ++i)
        if (be32(journal, laid.record(header, i)) != 1) records.push_back(laid.record(header, i));
      for (uint32_t i = 0; i < be32(journal, header + 8); ++i)
        if (be32(journal, laid.record(header, i)) == 1) records.push_back(laid.record(header, i));
      ASSERT_FALSE(records.empty()) << where;
      const std::string first = journal.substr(records.front(), 4), last = journal.substr(records.back(), 4);
      struct Edit {
        const char* name;
        std::vector<std::pair<uint64_t, std::string>> writes;
      };
      for (const Edit& e : std::vector<Edit>{
               {"a number changed", {{records.front(), bigEndian(unnamed)}}},
               {"a number lost to 0", {{records.front(), std::string(4, '\0')}}},
               {"two numbers swapped", {{records.front(), last}, {records.back(), first}}},
               {"the seal changed", {{header + 28, bigEndian(be32(journal, header + 28) ^ 0x00010000u)}}}}) {
        if (e.writes.size() == 2 && records.size() < 2) continue; // a section of one record swaps nothing
        SCOPED_TRACE(testing::Message() << (sums == SumKind::None ? "no sums, " : sums == SumKind::Content ? "first kind, " : "second kind, ")
                                        << where << ", " << e.name);
        std::string changed = journal;
        for (const auto& [at, bytes] : e.writes) changed.replace(at, bytes.size(), bytes);
        expectRefused(path, hot, changed, sums);
      }
    }
    // This version's mark left in the first header and zeros where the synced sections' seals
    // were, alone or with a number changed in a middle section.
    std::string unsealed = journal;
    unsealed.replace(28, 4, reinterpret_cast<const char*>(isam::detail::kJournalMark), 4);
    for (size_t i = 1; i < laid.headers.size(); ++i) unsealed.replace(laid.headers[i] + 28, 4, 4, '\0');
    std::string renumbered = unsealed;
    renumbered.replace(laid.record(laid.headers[laid.headers.size() / 2], 0), 4, bigEndian(unnamed));
    for (const auto& [name, changed] : {std::pair{"seals zeroed", unsealed}, std::pair{"seals zeroed, a number changed", renumbered}}) {
      SCOPED_TRACE(testing::Message() << (sums == SumKind::None ? "no sums, " : sums == SumKind::Content ? "first kind, " : "second kind, ")
                                      << name);
      expectRefused(path, hot, changed, sums);
    }
    std::string earlier = unsealed;
    earlier.replace(28, 4, reinterpret_cast<const char*>(isam::detail::kEarlierJournalMark), 4);
    int16_t status;
    const auto found = recordsBeside(path, hot, earlier, sums, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(found == recordsUpTo(kChecksumRecords));
  }
}

// A rewrite spilling in many sections, killed at every disk operation. Where one operation wrote
// a section's seal and its magic and count (the state after it differs from the one before in
// those bytes only, the data file the same), every state a power loss can leave between the two
// is opened: the twelve bytes written up to or from any byte, the seal up to, from or inside any
// of its bytes, each with each of the other. The data file was never written under the section,
// so the file opens as it was before the rewrite, with no page named.
TEST(HotJournals, EveryPowerLossInASectionsSyncOpensAsBefore) {
  constexpr int kCount = 300;
  const std::map<std::string, Record> before = recordsUpTo(kCount);
  using Bytes = std::vector<size_t>;
  const auto span = [](size_t from, size_t to) {
    Bytes out;
    for (size_t i = from; i < to; ++i) out.push_back(i);
    return out;
  };
  std::vector<Bytes> twelve, seal;
  for (size_t n = 0; n <= 12; ++n) twelve.push_back(span(0, n));
  for (size_t from : {4, 8, 11}) twelve.push_back(span(from, 12));
  for (size_t n = 0; n <= 4; ++n) seal.push_back(span(0, n));
  for (size_t from : {1, 2, 3}) seal.push_back(span(from, 4));
  seal.push_back(span(1, 3));
  for (const SumKind sums : {SumKind::Content, SumKind::Place}) {
    TempDir dir;
    const std::string path = dir.file("2024abpl"), isd = path + ".ISD", isf = path + ".ISF";
    const std::string saved = dir.file("saved"), previous = dir.file("previous");
    fill(path, kCount, sums);
    keepFiles(path, saved);
    std::string previousJournal, previousFile;
    int writes = 0;
    for (int point = 0;; ++point) {
      ASSERT_LT(point, 5000) << "the rewrite never ended";
      const int exit = runRewriteKilledAt(path, saved, kCount, sums, 8, point);
      if (exit == 0) break;
      ASSERT_EQ(exit, isam::detail::kCrashExitCode);
      const std::string journal = wholeFile(isf), file = wholeFile(isd);
      // The operation before this point wrote the twelve bytes of the section whose header was
      // the last, still zeros, in the state before it; each run has a nonce of its own, so what
      // that write put there is worked out from the state before.
      const LaidOut laid = sectionsOf(previousJournal);
      const uint64_t header = laid.next, size = previousJournal.size();
      const bool wroteTwelve = file == previousFile && journal.size() == size && size > header + 12 &&
                               previousJournal.compare(header, 12, std::string(12, '\0')) == 0 &&
                               journal.compare(header, 8, reinterpret_cast<const char*>(isam::detail::kJournalMagic), 8) == 0;
      if (wroteTwelve) {
        ++writes;
        const auto records = uint32_t((size - header - laid.sector) / (kPage + 8));
        const auto read = [&](void* into, int n, int64_t at) {
          if (at < 0 || uint64_t(at) + uint64_t(n) > size) return false;
          std::memcpy(into, previousJournal.data() + at, size_t(n));
          return true;
        };
        const auto sealed = isam::detail::sealOfSection(read, int64_t(size), int64_t(header), records);
        ASSERT_TRUE(sealed.has_value());
        const std::string after =
            std::string(reinterpret_cast<const char*>(isam::detail::kJournalMagic), 8) + bigEndian(records) +
            previousJournal.substr(header + 12, 16) + bigEndian(*sealed);
        for (const Bytes& t : twelve)
          for (const Bytes& s : seal) {
            SCOPED_TRACE(testing::Message() << (sums == SumKind::Content ? "first kind" : "second kind") << ", section at "
                                            << header << ", " << t.size() << " of the twelve bytes from " << (t.empty() ? 0 : t[0])
                                            << ", " << s.size() << " of the seal's from " << (s.empty() ? 0 : s[0]));
            std::string torn = previousJournal;
            for (size_t i : t) torn[header + i] = after[i];
            for (size_t i : s) torn[header + 28 + i] = after[28 + i];
            int16_t status;
            const auto found = recordsBeside(path, previous, torn, sums, status);
            ASSERT_EQ(status, 0);
            ASSERT_TRUE(found == before);
            ASSERT_EQ(failingPages(path), std::vector<uint32_t>{});
          }
        runRewriteKilledAt(path, saved, kCount, sums, 8, point); // this point's state again, for the next one
      }
      keepFiles(path, previous);
      previousJournal = journal;
      previousFile = file;
    }
    EXPECT_GE(writes, 3) << "the rewrite did not sync in sections";
  }
}

// A bulk rewrite killed while SQLite writes the records of a section it has not synced, after
// synced ones, with any one 512-byte sector of those records lost to a power loss (the journal
// was emptied when the transaction began: a lost sector reads as zeros). Nothing of the file was
// written under that section, so the file opens as it was before the rewrite, beside a file of
// either kind, one without sums and one this version converts as it opens it; so does the
// conversion of a file without sums killed so. Where the bytes SQLite's own sum samples in the
// lost sector were zeros, its sum still holds: each loss is also opened so, the sum the record
// carries made to hold over the torn copy, where only the copy's own sum tells, or, for a copy
// that carries none, the file's page. The rebuild over such a state loses nothing.
TEST(HotJournals, ASectorLostInTheSectionNotYetSyncedOpensAsBefore) {
  constexpr int kCount = 1500;
  const std::map<std::string, Record> before = recordsUpTo(kCount);
  struct Case {
    const char* name;
    SumKind made, writer;
    bool conversion = false; // the writing killed is the conversion of the file, not a rewrite
  };
  for (const Case& c : std::vector<Case>{{"first kind", SumKind::Content, SumKind::Content},
                                         {"second kind", SumKind::Place, SumKind::Place},
                                         {"without sums", SumKind::None, SumKind::None},
                                         {"converted at its opening", SumKind::Content, SumKind::Place},
                                         {"its conversion", SumKind::None, SumKind::Place, true}}) {
    TempDir dir;
    const std::string path = dir.file("2024abls"), isf = path + ".ISF", saved = dir.file("saved"), hot = dir.file("hot");
    fill(path, kCount, c.made);
    keepFiles(path, saved);
    const auto conversionKilledAt = [&](int point) { return runConversionKilledAt(path, saved, point); };
    const LaidOut laid = c.conversion ? leaveKilledInASection(path, conversionKilledAt, 3)
                                      : leaveRewriteKilledInASection(path, saved, kCount, c.writer, 3);
    ASSERT_GE(laid.headers.size(), 3u) << c.name;
    keepFiles(path, hot);
    const std::string journal = wholeFile(isf);
    const uint64_t records = laid.next + laid.sector;
    const uint32_t nonce = be32(journal, laid.next + 12);
    const uint64_t rebuiltAt = (records + journal.size()) / 2 / 512 * 512;
    for (uint64_t sector = records / 512 * 512; sector < journal.size(); sector += 512) {
      std::string lost = journal;
      lost.replace(sector, std::min<uint64_t>(512, journal.size() - sector), std::min<uint64_t>(512, journal.size() - sector), '\0');
      // The record the sector ends in, its sum made to hold over its copy as the loss left it.
      std::string unseen = lost;
      const uint64_t record = records + (std::max(sector + 511, records) - records) / (kPage + 8) * (kPage + 8);
      if (record + kPage + 8 <= unseen.size()) {
        uint32_t sum = nonce;
        for (int k = int(kPage) - 200; k > 0; k -= 200) sum += uint8_t(unseen[record + 4 + size_t(k)]);
        unseen.replace(record + 4 + kPage, 4, bigEndian(sum));
      }
      for (const auto& [how, torn] : {std::pair{"lost", lost}, std::pair{"lost where SQLite's sum does not see", unseen}}) {
        SCOPED_TRACE(testing::Message() << c.name << ", sector at " << sector << " " << how);
        if (sector == rebuiltAt) {
          putBackFiles(hot, path);
          std::ofstream(isf, std::ios::binary | std::ios::trunc) << torn;
          actAsVersionWith(c.writer);
          const Rebuilt rebuilt = rebuild(path);
          actAsVersionWith(SumKind::Place);
          EXPECT_EQ(rebuilt.status, 0) << rebuilt.message;
          EXPECT_EQ(rebuilt.message.find("Record persi"), std::string::npos) << rebuilt.message;
          int16_t status;
          EXPECT_TRUE(recordsIn(path, status) == before);
          EXPECT_EQ(status, 0);
        }
        int16_t status;
        const auto found = recordsBeside(path, hot, torn, c.writer, status);
        ASSERT_EQ(status, 0);
        ASSERT_TRUE(found == before);
        ASSERT_EQ(failingPages(path), std::vector<uint32_t>{});
      }
    }
  }
}

// The conversion of a file without sums killed in a section after its first page was written (its
// header says the file is converted), its journal then refused for a first header whose page
// count is below the pages it holds copies of: the rebuild takes the past of every page the
// conversion wrote from the journal's copies, which carry no sums whatever the half-converted
// file beside them says, and loses no record.
TEST(HotJournals, TheRebuildOverARefusedConversionKeepsEveryRecord) {
  constexpr int kCount = 1500;
  TempDir dir;
  const std::string path = dir.file("2024abcv"), isd = path + ".ISD", isf = path + ".ISF", saved = dir.file("saved");
  fill(path, kCount, SumKind::None);
  keepFiles(path, saved);
  ASSERT_EQ(runConversionKilledAt(path, saved, -1), 0);
  const std::string convertedFirst = readBytes(isd, 0, kPage);
  const LaidOut laid = leaveKilledInASection(path, [&](int point) { return runConversionKilledAt(path, saved, point); }, 2);
  ASSERT_GE(laid.headers.size(), 2u);
  checksumWriteBytes(isd, 0, convertedFirst);
  writeBigEndian32(isf, 16, 1);
  int32_t h;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), isam::Corrupt);
  const Rebuilt rebuilt = rebuild(path);
  EXPECT_EQ(rebuilt.status, 0) << rebuilt.message;
  int16_t status;
  EXPECT_TRUE(recordsIn(path, status) == recordsUpTo(kCount)) << rebuilt.message;
  EXPECT_EQ(status, 0);
}

namespace {

// Puts the engine's check of SQLite's journal writing back as it was, whatever a test made it see.
struct JournalCheckRestored {
  ~JournalCheckRestored() {
    isam::detail::setJournalEventsSeen(nullptr);
    isam::detail::setEngineLog(previousLog);
    isam::detail::checkJournalWriting();
  }
  std::function<void(const std::string&)> previousLog = isam::detail::setEngineLog(nullptr);
};

using isam::detail::JournalEvent;

// The position of the first event of `kind` (of `size` bytes, for a write) in `events`.
size_t firstEvent(const std::vector<JournalEvent>& events, JournalEvent::Kind kind, int size = -1) {
  for (size_t i = 0; i < events.size(); ++i)
    if (events[i].kind == kind && (size < 0 || events[i].size == size)) return i;
  ADD_FAILURE() << "no such event";
  return 0;
}

} // namespace

// The engine seals its journals only once it has seen SQLite write one as it relies on: a
// transaction on a scratch file, watched at start. The SQLite it runs on does; one that wrote
// the magic and count before the records' sync or in two writes, wrote bytes 28-31, wrote a count
// that is not the records', or wrote the data file before the sync, would not, and then the
// engine says so in its log, writes neither mark nor seal, and its journals, judged as those of
// an earlier version, play back.
TEST(HotJournals, JournalsAreSealedOnlyWhereSQLiteWritesThemAsTheEngineReliesOn) {
  JournalCheckRestored restored;
  std::vector<std::string> log;
  isam::detail::setEngineLog([&](const std::string& line) { log.push_back(line); });
  std::vector<JournalEvent> seen;
  isam::detail::setJournalEventsSeen([&](std::vector<JournalEvent>& events) { seen = events; });
  isam::detail::checkJournalWriting();
  EXPECT_TRUE(isam::detail::journalsAreSealed());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(isam::journalsUnsealedReason(), "");
  ASSERT_TRUE(isam::detail::journalWrittenAsRelied(seen));

  const size_t twelve = firstEvent(seen, JournalEvent::JournalWrite, 12);
  ASSERT_GT(twelve, 0u);
  ASSERT_EQ(seen[twelve - 1].kind, JournalEvent::JournalSync);
  struct Otherwise {
    const char* name;
    std::function<void(std::vector<JournalEvent>&)> change;
  };
  const std::vector<Otherwise> otherwise{
      {"the twelve bytes before the records' sync",
       [&](std::vector<JournalEvent>& e) { std::swap(e[twelve - 1], e[twelve]); }},
      {"the twelve bytes in two writes",
       [&](std::vector<JournalEvent>& e) {
         JournalEvent count = e[twelve];
         e[twelve].size = 8;
         count.offset += 8;
         count.size = 4;
         std::memmove(count.head, count.head + 8, 4);
         e.insert(e.begin() + std::ptrdiff_t(twelve) + 1, count);
       }},
      {"bytes 28-31 of a header written", [](std::vector<JournalEvent>& e) { e.front().head[28] = 1; }},
      {"a count that is not the records'", [&](std::vector<JournalEvent>& e) { ++e[twelve].head[11]; }},
      {"the data file written before the records' sync",
       [&](std::vector<JournalEvent>& e) {
         const size_t data = firstEvent(e, JournalEvent::DataWrite);
         const JournalEvent write = e[data];
         e.erase(e.begin() + std::ptrdiff_t(data));
         e.insert(e.begin() + std::ptrdiff_t(twelve - 1), write);
       }},
  };
  for (const Otherwise& o : otherwise) {
    SCOPED_TRACE(o.name);
    std::vector<JournalEvent> changed = seen;
    o.change(changed);
    EXPECT_FALSE(isam::detail::journalWrittenAsRelied(changed));
  }

  // The engine watching a SQLite that writes otherwise.
  isam::detail::setJournalEventsSeen(otherwise.front().change);
  isam::detail::checkJournalWriting();
  EXPECT_FALSE(isam::detail::journalsAreSealed());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log.front().find("non scrive i giornali come il motore presuppone"), std::string::npos) << log.front();
  // Told to the operator too, not only in the log.
  EXPECT_EQ(isam::journalsUnsealedReason(), log.front());
  TempDir dir;
  const std::string path = dir.file("2024absc"), saved = dir.file("saved");
  fill(path, kChecksumRecords);
  keepFiles(path, saved);
  leaveKilledRewrite(path, saved, kChecksumRecords, SumKind::Place, 8);
  const std::string journal = wholeFile(path + ".ISF");
  const LaidOut laid = sectionsOf(journal);
  ASSERT_GE(laid.headers.size(), 2u);
  for (const uint64_t header : laid.headers) EXPECT_EQ(journal.substr(header + 28, 4), std::string(4, '\0')) << header;
  EXPECT_EQ(readEverything(path, kChecksumRecords), 0);
}

namespace {

// A journal only a hand makes: `sections` sections of one record each, every record a copy of a
// page of `isd` under the number of the page after it, every seal failing; its header counts
// `pagesBefore` pages before the transaction.
std::string craftedJournal(const std::string& isd, int sections, uint32_t pagesBefore) {
  constexpr uint32_t kSector = 512, kNonce = 0x1234;
  const auto pages = uint32_t(std::filesystem::file_size(isd) / kPage);
  std::string journal;
  for (int i = 0; i < sections; ++i) {
    std::string header = std::string(reinterpret_cast<const char*>(isam::detail::kJournalMagic), 8) + bigEndian(1) +
                         bigEndian(kNonce) + bigEndian(pagesBefore) + bigEndian(kSector) + bigEndian(kPage) +
                         bigEndian(0x5eed0000u + uint32_t(i));
    header.resize(kSector, '\0');
    const uint32_t of = 2 + uint32_t(i) % (pages - 2);
    const std::string page = readBytes(isd, uint64_t(of - 1) * kPage, kPage);
    uint32_t sum = kNonce;
    for (int k = int(kPage) - 200; k > 0; k -= 200) sum += uint8_t(page[size_t(k)]);
    journal += header + bigEndian(of + 1) + page + bigEndian(sum);
    journal.resize((journal.size() + kSector - 1) / kSector * kSector, '\0');
  }
  return journal;
}

} // namespace

// A crafted journal of two hundred sections, each seal failing and each copy under another
// page's number, beside a file with a tail of 4 GiB the file system keeps as a hole, its header
// counting every page of it: the opening refuses it, the check names its pages and the rebuild
// recovers the file, each at the cost of reading the journal and the file's pages, counted in
// the page sums they work out (a copy's page is read off its sum, never searched for).
TEST(HotJournals, ACraftedJournalCostsNoMoreThanReadingIt) {
  TempDir dir;
  const std::string path = dir.file("2024abcj"), isd = path + ".ISD", isf = path + ".ISF";
  fill(path, kChecksumRecords);
  const auto whole = std::filesystem::file_size(isd);
  const uint64_t tail = uint64_t(4) << 30;
  const std::string journal = craftedJournal(isd, 200, uint32_t((whole + tail) / kPage));
  std::filesystem::resize_file(isd, whole + tail);
  std::ofstream(isf, std::ios::binary | std::ios::trunc) << journal;
  const uint64_t pages = journal.size() / kPage + whole / kPage;

  const uint64_t before = isam::detail::pagesSummedHere();
  int32_t h;
  EXPECT_EQ(VmxOpen(path, 0, 3, h, ""), isam::Corrupt);
  const uint64_t opening = isam::detail::pagesSummedHere() - before;
  EXPECT_FALSE(failingPages(path).empty());
  const uint64_t listing = isam::detail::pagesSummedHere() - before - opening;
  const Rebuilt rebuilt = rebuild(path);
  const uint64_t rebuilding = isam::detail::pagesSummedHere() - before - opening - listing;
  EXPECT_LE(opening, 4 * pages);
  EXPECT_LE(listing, 4 * pages);
  EXPECT_LE(rebuilding, 8 * pages);
  int16_t status;
  const auto found = recordsIn(path, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(found.size(), size_t(kChecksumRecords)) << rebuilt.message;
  for (const auto& [key, r] : found) EXPECT_EQ(r, record(std::stoi(key))) << key;
}

// The check of how SQLite writes its journals keeps its scratch file and journal in memory:
// whatever the temporary folder is (relative, missing, a file, an empty folder), SQLite is seen
// writing as the engine relies on, and while the check's files are all written no file of it
// lies on a disk, so a process killed anywhere in the check leaves nothing behind.
TEST(HotJournals, TheCheckOfJournalWritingUsesNoFolder) {
  JournalCheckRestored restored;
  TempDir dir;
  const std::string work = dir.file("work"), temp = dir.file("temp"), aFile = dir.file("a-file");
  std::filesystem::create_directory(work);
  std::filesystem::create_directory(temp);
  std::ofstream(aFile) << "x";
  const auto empty = [](const std::string& folder) { return std::filesystem::is_empty(folder); };
  for (const std::string& tmpdir : {std::string("relative"), dir.file("missing"), aFile, temp}) {
    const int exit = isamtest::waitExit(isamtest::child([&] {
      if (::chdir(work.c_str()) != 0 || ::setenv("TMPDIR", tmpdir.c_str(), 1) != 0) _exit(2);
      bool nothingOnDisk = false;
      isam::detail::setJournalEventsSeen([&](std::vector<JournalEvent>& events) {
        nothingOnDisk = !events.empty() && empty(work) && empty(temp) && !std::filesystem::exists("/zenfo-prova-giornale");
      });
      isam::detail::checkJournalWriting();
      _exit(isam::detail::journalsAreSealed() && nothingOnDisk ? 0 : 1);
    }));
    EXPECT_EQ(exit, 0) << "TMPDIR=" << tmpdir;
  }
}

// Under each limit of open descriptors, from fewer than the test process holds to enough, the
// opening and a walk of an intact file, clean or beside the journal a killed rewrite left,
// answer 0 or 18 ("too many files"): a lack of descriptors is never called damage (20) nor a
// damaged map (4).
TEST(Resources, WithoutDescriptorsAnIntactFileIsNeverCalledDamaged) {
  TempDir dir;
  const std::string path = dir.file("2024abfd"), saved = dir.file("saved"), hot = dir.file("hot");
  fill(path, kChecksumRecords);
  keepFiles(path, saved);
  leaveKilledRewrite(path, saved, kChecksumRecords, SumKind::Place, 8);
  keepFiles(path, hot);
  const auto held = int(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
  rlimit limits{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limits), 0);
  for (const auto& [name, files] : {std::pair{"clean", saved}, std::pair{"with a hot journal", hot}}) {
    std::set<int> answers;
    for (int limit = held - 2; limit <= held + 16; ++limit) {
      putBackFiles(files, path);
      const int answer = isamtest::waitExit(isamtest::child([&] {
        const rlimit low{rlim_t(limit), limits.rlim_max};
        if (setrlimit(RLIMIT_NOFILE, &low) != 0) _exit(100);
        int32_t h;
        isam::Status st = VmxOpen(path, 0, 3, h, "");
        std::string k2, k3;
        Record r;
        while (st == 0) st = VmxGet(h, 0, isam::Next, {}, k2, k3, r);
        _exit(st == isam::NotFound ? 0 : st.code());
      }));
      EXPECT_TRUE(answer == 0 || answer == isam::TooManyFiles) << name << ", limit " << limit << ": " << answer;
      answers.insert(answer);
    }
    EXPECT_TRUE(answers.count(0) && answers.count(isam::TooManyFiles)) << name;
  }
}
