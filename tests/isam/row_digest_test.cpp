// The digest a scan keeps of the rows it has handed over: the copy it makes while digesting is
// exact, and any one byte changed, at any place of a value of any length, changes the digest.
#include "isam/row_digest.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using isam::detail::digestBytes;

namespace {

uint64_t digestOf(const std::string& bytes) { return digestBytes<false>(nullptr, bytes.data(), bytes.size()); }

TEST(RowDigest, CopiesExactlyAndNoticesAnyByteChanged) {
  std::mt19937 random(20261215);
  // Lengths around every way a value is read: bytes one by one, words, whole and overlapping
  // blocks of 16.
  for (size_t n = 0; n <= 70; ++n) {
    SCOPED_TRACE(testing::Message() << n << " bytes");
    std::string value(n, '\0');
    for (char& c : value) c = char(random());
    // The copy lands between guard bytes that must stay as they are.
    std::vector<char> copy(n + 32, '#');
    const uint64_t digest = digestBytes<true>(copy.data() + 16, value.data(), n);
    EXPECT_EQ(std::string(copy.data() + 16, n), value);
    EXPECT_EQ(std::string(copy.data(), 16), std::string(16, '#'));
    EXPECT_EQ(std::string(copy.data() + 16 + n, 16), std::string(16, '#'));
    EXPECT_EQ(digest, digestOf(value));
    for (size_t at = 0; at < n; ++at)
      for (const int bit : {0x01, 0x80}) {
        std::string changed = value;
        changed[at] = char(changed[at] ^ bit);
        EXPECT_NE(digestOf(changed), digest) << "byte " << at;
      }
    // A value one byte longer, the byte zero, is another value.
    EXPECT_NE(digestOf(value + '\0'), digest);
  }
  // Zeros of every length differ from each other, and a key and stored bytes split elsewhere
  // make another row.
  for (size_t n = 1; n <= 40; ++n) EXPECT_NE(digestOf(std::string(n, '\0')), digestOf(std::string(n - 1, '\0'))) << n;
  using isam::detail::rowDigest;
  EXPECT_NE(rowDigest(digestOf("00000012"), digestOf("34abc")), rowDigest(digestOf("000000123"), digestOf("4abc")));
  EXPECT_NE(rowDigest(digestOf("A"), digestOf("B")), rowDigest(digestOf("B"), digestOf("A")));
}

} // namespace
