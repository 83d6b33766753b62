// A data file judged as it arrives from outside, before any of it is written: every page of the
// engine's own files has its one part in the file (b-tree pages, overflow chains, free-list
// trunks and their zeroed free pages), in the format with sums and without; a page that nothing
// in the file places, or not as its form says, is refused whatever its first bytes look like.
#include "isam/file_check.h"
#include "isam/internal.h"
#include "isam_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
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
  VmxClose(h);
  isam::detail::setPageChecksums(true);
  std::ifstream in(path + ".ISD", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether the bytes pass as they arrive, in pieces that fall across pages, and then as a whole.
bool arrivesWhole(const std::string& bytes) {
  isam::ArrivingDataFile judged(bytes.size());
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
