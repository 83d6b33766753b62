// Parsing of the database and journal headers laid out in disk_headers.h.
#include "isam/disk_headers.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace isam::detail {

DatabaseHeader DatabaseHeader::parse(const unsigned char* bytes) {
  DatabaseHeader h;
  // Sixteen bytes take in the literal's closing zero. On a mismatch the default header goes back
  // with pageSize 0, so valid() is false.
  if (std::memcmp(bytes, "SQLite format 3", 16) != 0) return h;
  const uint32_t size = uint32_t(bytes[kPageSizeAt]) << 8 | bytes[kPageSizeAt + 1];
  // The field has two bytes, so 65536 is stored as 1. Clearing the lowest set bit leaves zero only
  // for a power of two: 4096 passes, 5000 gives 0 and makes the header invalid, though the fields
  // below are still filled.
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
  // A header with the earlier mark is marked too, since that mark is not zero, so a caller telling
  // the two apart must test this flag as well.
  h.earlierMark = h.seal == bigEndian32(kEarlierJournalMark);
  return h;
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

// Zero would read as unmarked in parse and the earlier mark as an unsealed journal, so both sums
// become 1.
uint32_t sealOf(uint32_t running) { return running == 0 || running == bigEndian32(kEarlierJournalMark) ? 1 : running; }

// Each byte is judged alone, in whatever order the disk kept them: with 00 00 before and 01 02
// after, 00 02 passes and 01 03 fails.
bool tornBetween(const unsigned char* on, const unsigned char* before, const unsigned char* after, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (on[i] != before[i] && on[i] != after[i]) return false;
  return true;
}

namespace {

void putBigEndian32(unsigned char* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

} // namespace

void syncedBytesOf(uint32_t records, unsigned char out[JournalHeader::kSyncedBytes]) {
  std::memcpy(out, kJournalMagic, sizeof kJournalMagic);
  putBigEndian32(out + JournalHeader::kRecordsAt, records);
}

bool JournalHeader::unfinished(const unsigned char* bytes, uint32_t records) {
  unsigned char whole[kSyncedBytes];
  syncedBytesOf(records, whole);
  const unsigned char zeros[kSyncedBytes] = {};
  // Twelve zeros count as unfinished, the complete bytes do not.
  return std::memcmp(bytes, whole, kSyncedBytes) != 0 && tornBetween(bytes, zeros, whole, kSyncedBytes);
}

bool JournalHeader::sealTornOf(const unsigned char* bytes, uint32_t seal, bool first) {
  unsigned char sealBytes[4];
  const unsigned char zeros[4] = {};
  putBigEndian32(sealBytes, seal);
  if (!first) return tornBetween(bytes + kMarkAt, zeros, sealBytes, 4);
  // Each mark is tried by itself, because the header held one or the other before the seal.
  return tornBetween(bytes + kMarkAt, kJournalMark, sealBytes, 4) || tornBetween(bytes + kMarkAt, kEarlierJournalMark, sealBytes, 4);
}

std::optional<SuperJournalName> superJournalNameAtEnd(const JournalRead& journal, int64_t size) {
  unsigned char tail[16];
  // The size is tested first, so the read's offset is never negative.
  if (size < int64_t(sizeof tail) || !journal(tail, sizeof tail, size - int64_t(sizeof tail)) ||
      std::memcmp(tail + 8, kJournalMagic, sizeof kJournalMagic) != 0)
    return std::nullopt;
  const uint32_t length = bigEndian32(tail);
  // Bounding the length before the resize limits the allocation and keeps nameAt from falling
  // below zero.
  if (length == 0 || length > kLongestJournalName || int64_t(length) > size - int64_t(sizeof tail)) return std::nullopt;
  SuperJournalName out;
  out.nameAt = size - int64_t(sizeof tail) - int64_t(length);
  out.name.resize(length);
  if (!journal(out.name.data(), int(length), out.nameAt)) return std::nullopt;
  uint32_t sum = bigEndian32(tail + 4);
  // Bytes from 0x80 up count as negative: 0xE9 is -23, so subtracting it adds 23. The sum wraps
  // modulo 2^32 and ends at zero only when the stored one matches.
  for (const char c : out.name) sum -= static_cast<uint32_t>(static_cast<signed char>(c));
  if (sum != 0) return std::nullopt;
  return out;
}

} // namespace isam::detail
