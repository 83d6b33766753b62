// Page checksums: a damaged page is status 20 for every find, walk and scan that meets it and
// never a record; a damaged free page troubles no read and is named by the page check and the
// rebuild; a file without checksums is read as it is and gains them once, whole or not at all.
#include "isam/file_check.h"
#include "isam/internal.h"
#include "isam_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <map>
#include <random>
#include <vector>

using isam::Record;
using isamtest::TempDir;

namespace {

const std::string kTemplate = "x6$,x10$,$,#";
constexpr int kRecords = 3000;
constexpr uint32_t kPage = 4096;

std::string key(int i) { return isamtest::numberedKey(i); }
Record record(int i) {
  return {"P" + std::to_string(i % 53), "2024" + std::to_string(1000 + i % 365), "Pagamento fattura n. " + std::to_string(i),
          i * 0.5};
}

// The engine's records with the checksum seam as given: on, files as this version makes them;
// off, as a version before checksums made them.
void fill(const std::string& path, int count, bool checksums) {
  isam::detail::setPageChecksums(checksums);
  ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, kTemplate), 0);
  int32_t h;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  ASSERT_EQ(isam::beginTransaction(h), 0);
  for (int i = 1; i <= count; ++i) ASSERT_EQ(VmxPut(h, key(i), record(i), 1), 0);
  ASSERT_EQ(isam::commitTransaction(h), 0);
  VmxClose(h);
  isam::detail::setPageChecksums(true);
}

std::string readBytes(const std::string& file, uint64_t offset, size_t n) {
  std::ifstream in(file, std::ios::binary);
  in.seekg(std::streamoff(offset));
  std::string out(n, '\0');
  in.read(out.data(), std::streamsize(n));
  out.resize(size_t(in.gcount()));
  return out;
}

void writeBytes(const std::string& file, uint64_t offset, const std::string& bytes) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(std::streamoff(offset));
  f.write(bytes.data(), std::streamsize(bytes.size()));
}

uint32_t be32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint8_t(b[at + 3]);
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
  const int16_t opened = VmxOpen(path, 0, 3, h, "");
  if (opened != 0) {
    EXPECT_EQ(opened, isam::Corrupt);
    return 1;
  }
  isam::Template tmpl;
  isam::Template::parse(kTemplate, tmpl);
  std::string k2, k3;
  Record r;
  const auto answer = [&](int16_t st, const std::string& what) {
    if (st == isam::Corrupt) {
      ++damaged;
    } else {
      EXPECT_EQ(st, 0) << what;
    }
    return st == 0;
  };
  for (int i = 1; i <= count; ++i) {
    if (answer(VmxGet(h, 0, isam::Find, key(i), k2, k3, r), key(i))) {
      EXPECT_EQ(r, record(i)) << key(i);
    }
    for (int index : {1, 2}) {
      const std::string value = isam::detail::indexValue(tmpl, record(i), index);
      if (answer(VmxGet(h, index, isam::Find, value, k2, k3, r), value)) {
        EXPECT_EQ(k2, value);
        EXPECT_EQ(r, record(std::stoi(k3))) << k3;
      }
    }
  }
  for (int index : {0, 1, 2})
    for (int mode : {isam::Next, isam::Previous}) {
      VmxBOF(h, index);
      // After the last entry: a find past every value, which meets the pages on its way.
      if (mode == isam::Previous && VmxGet(h, index, isam::Find, "~", k2, k3, r) == isam::Corrupt) {
        ++damaged;
        continue;
      }
      int seen = 0;
      int16_t st;
      while ((st = VmxGet(h, index, mode, {}, k2, k3, r)) == 0) {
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
    const int16_t st = isam::scan(h, {index, {}, {}, false}, [&](const std::string& k, const Record& got) {
      EXPECT_EQ(got, record(std::stoi(k))) << k;
      ++seen;
      return true;
    });
    if (answer(st, "scan of index " + std::to_string(index))) {
      EXPECT_EQ(seen, count) << "scan of index " << index;
    }
  }
  VmxClose(h);
  return damaged;
}

struct Rebuilt {
  int16_t status = -1;
  std::string message;
};
Rebuilt rebuild(const std::string& path) {
  Rebuilt out;
  int32_t zero = 0, records = 0, indexes = 0;
  out.status = VTRebuild(path + ".isd", out.message, zero, records, indexes);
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
    }
  }
}

TEST(PageChecksums, EveryReadThatMeetsADamagedPageIsStatus20AndNeverARecord) {
  enum Damage { RecordByte, InteriorByte, IndexByte, FreePageByte, ZeroedPage, CutFile };
  struct Case {
    const char* name;
    Damage damage;
  };
  for (const Case& c : std::vector<Case>{{"one byte of a record in a leaf page", RecordByte},
                                         {"one byte of an interior page", InteriorByte},
                                         {"one byte of a page of an index", IndexByte},
                                         {"one byte of a free page", FreePageByte},
                                         {"a page zeroed", ZeroedPage},
                                         {"the file cut short", CutFile}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file("2024abiv"), isd = path + ".ISD";
    // Records past kRecords are put and deleted again, leaving free pages.
    fill(path, kRecords + 400, true);
    {
      int32_t h;
      ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
      ASSERT_EQ(isam::beginTransaction(h), 0);
      for (int i = kRecords + 1; i <= kRecords + 400; ++i) ASSERT_EQ(VmxDelete(h, key(i)), 0);
      ASSERT_EQ(isam::commitTransaction(h), 0);
      VmxClose(h);
    }
    ASSERT_EQ(reservedBytes(isd), isam::detail::kChecksumBytes);
    const std::vector<int> leaves = isamtest::pagesOf(isd, "records", "leaf");
    const std::vector<int> inner = isamtest::pagesOf(isd, "records", "internal");
    const std::vector<int> indexLeaves = isamtest::pagesOf(isd, "ix2", "leaf");
    ASSERT_FALSE(inner.empty());
    const auto pages = uint32_t(std::filesystem::file_size(isd) / kPage);
    uint32_t page = 0;
    switch (c.damage) {
      case RecordByte: {
        // A digit of "Pagamento fattura n. <i>": read unchecked, it is another invoice.
        page = uint32_t(leaves[leaves.size() / 2]);
        const std::string bytes = readBytes(isd, uint64_t(page - 1) * kPage, kPage);
        const size_t at = bytes.find("fattura n. ");
        ASSERT_NE(at, std::string::npos);
        const char digit = bytes[at + 11];
        writeBytes(isd, uint64_t(page - 1) * kPage + at + 11, std::string(1, digit == '9' ? '8' : char(digit + 1)));
        break;
      }
      case InteriorByte:
        page = uint32_t(inner.front());
        writeBytes(isd, uint64_t(page - 1) * kPage + kPage - 100, "\x5a");
        break;
      case IndexByte:
        page = uint32_t(indexLeaves[indexLeaves.size() / 2]);
        writeBytes(isd, uint64_t(page - 1) * kPage + kPage - 40, "\x01");
        break;
      case FreePageByte:
        page = aFreePage(isd);
        ASSERT_NE(page, 0u);
        writeBytes(isd, uint64_t(page - 1) * kPage + 2000, "\x33");
        break;
      case ZeroedPage:
        page = uint32_t(leaves[leaves.size() / 3]);
        writeBytes(isd, uint64_t(page - 1) * kPage, std::string(kPage, '\0'));
        break;
      case CutFile:
        // In the middle of a page, a quarter of the file gone.
        std::filesystem::resize_file(isd, std::filesystem::file_size(isd) * 3 / 4 / kPage * kPage + 1000);
        break;
    }

    const std::vector<uint32_t> failing = isam::pagesFailingChecksum(path);
    if (c.damage == CutFile) {
      // The part of a page left at the end and every page the header still counts after it.
      std::vector<uint32_t> missing;
      for (auto n = uint32_t(std::filesystem::file_size(isd) / kPage + 1); n <= pages; ++n) missing.push_back(n);
      EXPECT_EQ(failing, missing);
    } else {
      EXPECT_EQ(failing, std::vector<uint32_t>{page});
    }
    const int damaged = readEverything(path, kRecords);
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
    if (c.damage == FreePageByte || c.damage == IndexByte) {
      EXPECT_EQ(rebuilt.status, 0) << rebuilt.message;
      EXPECT_EQ(readEverything(path, kRecords), 0);
    } else {
      EXPECT_EQ(rebuilt.status, isam::Corrupt) << rebuilt.message;
    }
    EXPECT_EQ(isam::pagesFailingChecksum(path), std::vector<uint32_t>{});
    EXPECT_EQ(reservedBytes(isd), isam::detail::kChecksumBytes);
  }
}

// A file made before pages carried checksums reads as it is, and gains them at the first opening
// that can convert it: not while another process reads it, then whole.
TEST(PageChecksums, AFileWithoutChecksumsIsReadAsItIsAndGainsThemOnceWhole) {
  TempDir dir;
  const std::string path = dir.file("2024abpc"), isd = path + ".ISD";
  fill(path, 500, false);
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
    if (VmxOpen(path, 0, 3, h, "") || isam::holdReads(h) || VmxGet(h, 0, isam::Find, key(1), k2, k3, r)) _exit(1);
    if (write(ready[1], "x", 1) != 1 || read(release[0], &c, 1) != 1) _exit(1);
    _exit(0);
  });
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(readEverything(path, 500), 0);
  EXPECT_EQ(reservedBytes(isd), 0);
  EXPECT_EQ(isam::pagesFailingChecksum(path), std::vector<uint32_t>{});
  ASSERT_EQ(write(release[1], "x", 1), 1);
  EXPECT_EQ(isamtest::waitExit(reader), 0);

  // The next opening converts it, every record as it was.
  const auto before = std::filesystem::file_size(isd);
  EXPECT_EQ(readEverything(path, 500), 0);
  EXPECT_EQ(reservedBytes(isd), isam::detail::kChecksumBytes);
  EXPECT_TRUE(isamtest::integrityOk(isd));
  EXPECT_EQ(isam::pagesFailingChecksum(path), std::vector<uint32_t>{});
  // And only once: later openings leave the file alone.
  const auto converted = std::filesystem::last_write_time(isd);
  EXPECT_EQ(readEverything(path, 500), 0);
  EXPECT_EQ(std::filesystem::last_write_time(isd), converted);
  EXPECT_GE(std::filesystem::file_size(isd), before);
}

TEST(PageChecksums, TheRebuildGivesAFileWithoutChecksumsItsChecksums) {
  TempDir dir;
  const std::string path = dir.file("2024abpc"), isd = path + ".ISD";
  fill(path, 300, false);
  const Rebuilt rebuilt = rebuild(path);
  EXPECT_EQ(rebuilt.status, 0);
  EXPECT_EQ(rebuilt.message, "-EOF-,");
  EXPECT_EQ(reservedBytes(isd), isam::detail::kChecksumBytes);
  EXPECT_EQ(readEverything(path, 300), 0);
}

// A conversion killed at every one of its disk operations leaves a file that opens and reads
// every record: the old one, or the converted one; the next opening converts it.
TEST(PageChecksums, AConversionKilledAtAnyPointLeavesTheOldFileOrTheConvertedOne) {
  TempDir dir;
  const std::string path = dir.file("2024abpc"), isd = path + ".ISD";
  const std::string saved = dir.file("saved");
  fill(path, 300, false);
  std::filesystem::create_directory(saved);
  for (const char* ext : {".ISD", ".ISF", ".ISM"}) std::filesystem::copy_file(path + ext, saved + "/f" + ext);
  int old = 0, converted = 0;
  for (int point = 0;; ++point) {
    ASSERT_LT(point, 5000) << "the conversion never ended";
    for (const char* ext : {".ISD", ".ISF", ".ISM"})
      std::filesystem::copy_file(saved + "/f" + ext, path + ext, std::filesystem::copy_options::overwrite_existing);
    const pid_t pid = isamtest::child([&] {
      isam::detail::setCrashAfterDiskOperations(point);
      int32_t h;
      _exit(VmxOpen(path, 0, 3, h, ""));
    });
    const int exit = isamtest::waitExit(pid);
    if (exit == 0) break; // the conversion ran to its end
    ASSERT_EQ(exit, isam::detail::kCrashExitCode) << point;
    // Read as it was left, converting nothing.
    isam::detail::setPageChecksums(false);
    const int damaged = readEverything(path, 300);
    isam::detail::setPageChecksums(true);
    ASSERT_EQ(damaged, 0) << "killed at " << point;
    ASSERT_EQ(isam::pagesFailingChecksum(path), std::vector<uint32_t>{}) << point;
    ASSERT_TRUE(isamtest::integrityOk(isd)) << point;
    (reservedBytes(isd) == 0 ? old : converted) += 1;
  }
  EXPECT_GT(old, 0);
  // Converted with no kill, and by the next opening after any kill.
  EXPECT_EQ(readEverything(path, 300), 0);
  EXPECT_EQ(reservedBytes(isd), isam::detail::kChecksumBytes);
  RecordProperty("old", old);
  RecordProperty("converted", converted);
}

} // namespace
