// Parsing of the database and journal headers laid out in disk_headers.h.
#include "isam/disk_headers.h"
#include "isam/internal.h"

#include <cstring>

namespace isam::detail {

DatabaseHeader DatabaseHeader::parse(const unsigned char* bytes) {
  DatabaseHeader h;
  if (std::memcmp(bytes, "SQLite format 3", 16) != 0) return h;
  const uint32_t size = uint32_t(bytes[kPageSizeAt]) << 8 | bytes[kPageSizeAt + 1];
  h.pageSize = size == 1 ? 65536 : size >= 512 && size <= 32768 && (size & (size - 1)) == 0 ? size : 0;
  h.reserve = bytes[kReserveAt];
  h.changeCounter = bigEndian32(bytes + kChangeCounterAt);
  h.pageCount = bigEndian32(bytes + kPageCountAt);
  h.freeTrunk = bigEndian32(bytes + kFreeTrunkAt);
  h.freePages = bigEndian32(bytes + kFreePagesAt);
  h.validFor = bigEndian32(bytes + kValidForAt);
  h.largestRoot = bigEndian32(bytes + kLargestRootAt);
  h.incrementalVacuum = bigEndian32(bytes + kIncrementalVacuumAt);
  return h;
}

JournalHeader JournalHeader::parse(const unsigned char* bytes) {
  JournalHeader h;
  h.magic = std::memcmp(bytes + kMagicAt, kJournalMagic, sizeof kJournalMagic) == 0;
  h.records = bigEndian32(bytes + kRecordsAt);
  h.nonce = bigEndian32(bytes + kNonceAt);
  h.pagesBefore = bigEndian32(bytes + kPagesBeforeAt);
  h.sectorSize = bigEndian32(bytes + kSectorSizeAt);
  h.pageSize = bigEndian32(bytes + kPageSizeAt);
  h.seal = bigEndian32(bytes + kMarkAt);
  // A first header's seal is the mark until its section is sealed; never zero once marked.
  h.marked = h.seal != 0;
  return h;
}

std::optional<uint32_t> JournalHeader::sealPromised(bool first) const {
  if (seal == 0 || (first && seal == bigEndian32(kJournalMark))) return std::nullopt;
  return seal;
}

uint32_t addToSeal(uint32_t running, uint32_t index, uint32_t page, const unsigned char* copyEnd) {
  // A mix of each record's numbers (murmur's finaliser), so that a changed page number, two
  // numbers swapped or a copy put at another record's place changes the sum.
  uint32_t x = index * 0x9e3779b1u ^ page * 0x85ebca77u ^ bigEndian32(copyEnd) * 0xc2b2ae3du ^
               bigEndian32(copyEnd + 4) * 0x27d4eb2fu;
  x ^= x >> 16;
  x *= 0x85ebca6bu;
  x ^= x >> 13;
  x *= 0xc2b2ae35u;
  x ^= x >> 16;
  return running + x;
}

uint32_t sealOf(uint32_t running) { return running == 0 || running == bigEndian32(kJournalMark) ? 1 : running; }

bool JournalHeader::unfinished(const unsigned char* bytes, uint32_t records) {
  unsigned char whole[kSyncedBytes];
  std::memcpy(whole, kJournalMagic, sizeof kJournalMagic);
  for (int i = 0; i < 4; ++i) whole[kRecordsAt + i] = static_cast<unsigned char>(records >> (24 - 8 * i));
  size_t written = 0;
  while (written < kSyncedBytes && bytes[written] == whole[written]) ++written;
  if (written == kSyncedBytes) return false;
  for (size_t i = written; i < kSyncedBytes; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

std::optional<SuperJournalName> superJournalNameAtEnd(const JournalRead& journal, int64_t size) {
  // Longer names than this were never written by the engine, whose paths the program builds.
  constexpr uint32_t kLongestName = 4096;
  unsigned char tail[16];
  if (size < int64_t(sizeof tail) || !journal(tail, sizeof tail, size - int64_t(sizeof tail)) ||
      std::memcmp(tail + 8, kJournalMagic, sizeof kJournalMagic) != 0)
    return std::nullopt;
  const uint32_t length = bigEndian32(tail);
  if (length == 0 || length > kLongestName || int64_t(length) > size - int64_t(sizeof tail)) return std::nullopt;
  SuperJournalName out;
  out.nameAt = size - int64_t(sizeof tail) - int64_t(length);
  out.name.resize(length);
  if (!journal(out.name.data(), int(length), out.nameAt)) return std::nullopt;
  uint32_t sum = bigEndian32(tail + 4);
  for (const char c : out.name) sum -= static_cast<uint32_t>(static_cast<signed char>(c));
  if (sum != 0) return std::nullopt;
  return out;
}

} // namespace isam::detail
