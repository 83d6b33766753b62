// The digest by which a scan tells, after another connection has committed, whether the file
// still holds the rows it has already handed over, as they were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace isam::detail {

// A change of any byte changes the digest but by a rare accident; it guards against accidents,
// not against forgery. A batch takes its rows by copying them out of the statement, and the copy
// digests what it moves: each 16 bytes loaded are stored and folded by one wide multiplication,
// independently of the others, so that taking a row costs little more than copying it. The
// same digest without the copy rereads the rows when the file has changed.
inline uint64_t foldProduct(uint64_t x, uint64_t y) {
  const unsigned __int128 m = static_cast<unsigned __int128>(x) * y;
  return static_cast<uint64_t>(m) ^ static_cast<uint64_t>(m >> 64);
}
inline constexpr uint64_t kD1 = 0xA0761D6478BD642Full, kD2 = 0xE7037ED1A0B428DBull, kD3 = 0x8EBC6AF09C88C6E3ull;

template <typename T>
inline T loadWord(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <typename T>
inline void storeWord(char* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

// The digest of `n` bytes at `from`, copied to `to` as they are read when `Copy`. A value of 16
// bytes or more ends with the 16 bytes that end it, overlapping the block before when its length
// is no multiple of 16; a shorter one is read as two overlapping words. With the length folded
// in, each byte still counts. Inline and without a call per value, since it runs for every row a
// scan takes.
template <bool Copy>
[[gnu::always_inline]] inline uint64_t digestBytes(char* to, const char* from, size_t n) {
  uint64_t h = n * kD3, k1 = kD1, k2 = kD2;
  uint64_t a, b;
  if (n >= 16) {
    const size_t last = n - 16;
    for (size_t i = 0; i < last; i += 16, k1 += kD3, k2 -= kD3) {
      a = loadWord<uint64_t>(from + i);
      b = loadWord<uint64_t>(from + i + 8);
      if constexpr (Copy) {
        storeWord(to + i, a);
        storeWord(to + i + 8, b);
      }
      h += foldProduct(a ^ k1, b ^ k2);
    }
    a = loadWord<uint64_t>(from + last);
    b = loadWord<uint64_t>(from + last + 8);
    if constexpr (Copy) {
      storeWord(to + last, a);
      storeWord(to + last + 8, b);
    }
  } else if (n >= 8) {
    a = loadWord<uint64_t>(from);
    b = loadWord<uint64_t>(from + n - 8);
    if constexpr (Copy) {
      storeWord(to + n - 8, b);
      storeWord(to, a);
    }
  } else if (n >= 4) {
    const uint32_t x = loadWord<uint32_t>(from), y = loadWord<uint32_t>(from + n - 4);
    if constexpr (Copy) {
      storeWord(to + n - 4, y);
      storeWord(to, x);
    }
    a = uint64_t(x) << 32 | y;
    b = 0;
  } else {
    a = b = 0;
    for (size_t i = 0; i < n; ++i) {
      if constexpr (Copy) to[i] = from[i];
      a = a << 8 | uint8_t(from[i]);
    }
  }
  return h + foldProduct(a ^ k1, b ^ k2 ^ n);
}
// A row's digest from those of its key and of its stored bytes.
inline uint64_t rowDigest(uint64_t key, uint64_t blob) { return foldProduct(key ^ kD2, blob ^ kD1) + key; }

} // namespace isam::detail
