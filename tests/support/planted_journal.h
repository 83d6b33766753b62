// Rollback journals made by hand as whoever can write a data folder could leave them: a journal
// names its super-journal by a path at its end, in SQLite's layout (the name, its length, its
// sum, the journal's magic).
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace plantedjournal {

inline const std::string& journalMagic() {
  static const std::string magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
  return magic;
}

inline std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline void put32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xFF);
}

inline uint32_t get32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint8_t(b[at + 3]);
}

// The end of a journal that names `super` as its super-journal.
inline std::string superTrailer(const std::string& super) {
  std::string out = super;
  uint32_t sum = 0;
  for (char c : super) sum += uint32_t(static_cast<signed char>(c));
  put32(out, uint32_t(super.size()));
  put32(out, sum);
  return out + journalMagic();
}

// The super-journal a journal's bytes name, empty when they name none.
inline std::string superNamedBy(const std::string& journal) {
  const std::string& b = journal;
  if (b.size() < 16 || b.compare(b.size() - 8, 8, journalMagic()) != 0) return {};
  const uint32_t length = get32(b, b.size() - 16);
  if (length == 0 || length > b.size() - 16) return {};
  return b.substr(b.size() - 16 - length, length);
}

// A journal's bytes with the same records and `super` named at the end in place of what it named.
inline std::string withSuperNamed(const std::string& journal, const std::string& super) {
  return journal.substr(0, journal.size() - 16 - superNamedBy(journal).size()) + superTrailer(super);
}

// A hot journal at rest for the data file of bytes `isd`: a header of one 512-byte sector (the
// file's size in pages, no page records), then the name of `super`.
inline std::string plantedJournal(const std::string& isd, const std::string& super) {
  const uint32_t pageSize = (get32(isd, 16) >> 16) == 1 ? 65536 : get32(isd, 16) >> 16;
  std::string out = journalMagic();
  put32(out, 0);                                // page records
  put32(out, 12345);                            // their checksums' seed
  put32(out, uint32_t(isd.size() / pageSize));  // the file's pages before the transaction
  put32(out, 512);                              // sector size
  put32(out, pageSize);
  out.resize(512, '\0');
  put32(out, 0x40000000u / pageSize + 1);  // the record marker SQLite puts before the name
  return out + superTrailer(super);
}

} // namespace plantedjournal
