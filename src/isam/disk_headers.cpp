// Parsing of the database and journal headers laid out in disk_headers.h.
#include "isam/disk_headers.h"

#include <algorithm>
#include <cstring>
#include <map>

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

bool tornBetween(const unsigned char* on, const unsigned char* before, const unsigned char* after, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (on[i] != before[i] && on[i] != after[i]) return false;
  return true;
}

namespace {

void putBigEndian32(unsigned char* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// The twelve bytes SQLite writes once a section of `records` is synced.
void syncedBytesOf(uint32_t records, unsigned char out[JournalHeader::kSyncedBytes]) {
  std::memcpy(out, kJournalMagic, sizeof kJournalMagic);
  putBigEndian32(out + JournalHeader::kRecordsAt, records);
}

} // namespace

bool JournalHeader::unfinished(const unsigned char* bytes, uint32_t records) {
  unsigned char whole[kSyncedBytes];
  syncedBytesOf(records, whole);
  const unsigned char zeros[kSyncedBytes] = {};
  return std::memcmp(bytes, whole, kSyncedBytes) != 0 && tornBetween(bytes, zeros, whole, kSyncedBytes);
}

bool JournalHeader::sealTornOf(const unsigned char* bytes, uint32_t seal, bool first) {
  unsigned char sealBytes[4], before[4] = {};
  putBigEndian32(sealBytes, seal);
  if (first) std::memcpy(before, kJournalMark, sizeof before);
  return tornBetween(bytes + kMarkAt, before, sealBytes, 4);
}

bool journalWrittenAsRelied(const std::vector<JournalEvent>& events) {
  // Where the transaction stands: a section open at `header` with `records` written since, and
  // whether the journal was synced since the last of them; or its twelve bytes written, and
  // whether a sync followed them.
  enum { NoSection, Open, Closed, ClosedSynced } state = NoSection;
  int64_t header = 0, nextHeader = 0, recordsEnd = 0;
  uint32_t records = 0, pageSize = 0, sectorSize = 0;
  bool syncedSinceRecords = false, dataWritten = false;
  // The section each journalled page's copy is in, and which sections a sync closed.
  std::map<uint32_t, size_t> sectionOf;
  std::vector<bool> closedSynced;
  const unsigned char zeros[JournalHeader::kSize] = {};
  for (const JournalEvent& e : events) {
    switch (e.kind) {
      case JournalEvent::JournalSync:
        syncedSinceRecords = true;
        if (state == Closed) {
          state = ClosedSynced;
          closedSynced.back() = true;
        }
        break;
      case JournalEvent::DataWrite: {
        const auto in = sectionOf.find(uint32_t(e.offset / std::max<uint32_t>(pageSize, 1) + 1));
        if (in != sectionOf.end() && !closedSynced[in->second]) return false;
        dataWritten = true;
        break;
      }
      case JournalEvent::JournalWrite:
        if (state == NoSection || state == ClosedSynced) {
          // A section's header, whole in one write where it belongs.
          const int64_t expected = state == NoSection ? 0 : nextHeader;
          if (e.offset != expected || e.size < int(JournalHeader::kSize) ||
              std::memcmp(e.head, zeros, JournalHeader::kSyncedBytes) != 0 ||
              std::memcmp(e.head + JournalHeader::kMarkAt, zeros, 4) != 0)
            return false;
          if (state == NoSection) {
            const JournalHeader h = JournalHeader::parse(e.head);
            pageSize = h.pageSize;
            sectorSize = h.sectorSize;
            if (pageSize < 512 || sectorSize < JournalHeader::kSize || e.size != int(std::min(pageSize, sectorSize)))
              return false;
          }
          state = Open;
          header = e.offset;
          recordsEnd = header + sectorSize;
          records = 0;
          syncedSinceRecords = false;
          closedSynced.push_back(false);
        } else if (state == Open && e.size == int(JournalHeader::kSyncedBytes)) {
          unsigned char whole[JournalHeader::kSyncedBytes];
          syncedBytesOf(records, whole);
          if (e.offset != header || !syncedSinceRecords || std::memcmp(e.head, whole, sizeof whole) != 0) return false;
          state = Closed;
          nextHeader = (recordsEnd + sectorSize - 1) / sectorSize * sectorSize;
        } else if (state == Open) {
          // A record: its page number, the page, its sum, one after the other.
          const int64_t into = e.offset - header - sectorSize, inRecord = into % (int64_t(pageSize) + 8);
          if (into < 0 || !((e.size == 4 && (inRecord == 0 || inRecord == 4 + pageSize)) ||
                            (e.size == int(pageSize) && inRecord == 4)))
            return false;
          if (e.size == 4 && inRecord == 0) sectionOf.emplace(bigEndian32(e.head), closedSynced.size() - 1);
          if (e.size == int(pageSize)) ++records;
          recordsEnd = std::max(recordsEnd, e.offset + e.size);
          syncedSinceRecords = false;
        } else {
          return false;
        }
        break;
    }
  }
  return std::count(closedSynced.begin(), closedSynced.end(), true) >= 2 && dataWritten;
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
