// The hot journal a crash left beside a data file, read and judged like a damaged file may be:
// its sections as they lie, each held against what SQLite writes and what a power loss can leave
// of it (disk_headers.h), their seals and copies checked, and the whole held against the data
// file it would be played back onto. The VFS shim (vfs.cpp) asks here before SQLite plays a
// journal back; the page check and the rebuild ask what the journal shows damaged.
#include "isam/internal.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace isam {
namespace detail {
bool markJournalHeader(unsigned char* header, size_t size) {
  // SQLite writes the first header whole (a sector at least) before the magic number, which it
  // writes alone once the journal is synced; nothing else of at least 32 bytes starts at 0.
  if (size < JournalHeader::kSize) return false;
  std::memcpy(header + JournalHeader::kMarkAt, kJournalMark, sizeof kJournalMark);
  return true;
}

namespace {

constexpr uint32_t kMaxSectorSize = 65536;

bool powerOfTwo(uint32_t v, uint32_t low, uint32_t high) { return v >= low && v <= high && !(v & (v - 1)); }

} // namespace

std::optional<uint32_t> sealOfSection(const JournalRead& journal, int64_t journalSize, int64_t header, uint32_t records) {
  unsigned char bytes[JournalHeader::kSize];
  if (!journal(bytes, sizeof bytes, header)) return std::nullopt;
  const JournalHeader h = JournalHeader::parse(bytes);
  if (!powerOfTwo(h.pageSize, 512, 65536) || !powerOfTwo(h.sectorSize, 32, kMaxSectorSize)) return std::nullopt;
  const int64_t recordSize = int64_t(h.pageSize) + 8, first = header + h.sectorSize;
  if (first + int64_t(records) * recordSize > journalSize) return std::nullopt;
  uint32_t seal = 0;
  for (uint32_t i = 0; i < records; ++i) {
    unsigned char number[4], end[8];
    const int64_t at = first + int64_t(i) * recordSize;
    if (!journal(number, 4, at) || !journal(end, 8, at + 4 + h.pageSize - 8)) return std::nullopt;
    seal = addToSeal(seal, i, bigEndian32(number), end);
  }
  return sealOf(seal);
}

namespace {

// SQLite's own sum of a journal record: the header's nonce plus a byte every 200 of the page.
uint32_t playbackSum(uint32_t nonce, const unsigned char* page, uint32_t pageSize) {
  for (int64_t i = int64_t(pageSize) - 200; i > 0; i -= 200) nonce += page[i];
  return nonce;
}

// The page count a first page's header gives, when SQLite would believe it and the page is
// whole; 0 otherwise.
uint32_t believedCount(const unsigned char* page, uint32_t pageSize) {
  const DatabaseHeader header = DatabaseHeader::parse(page);
  if (header.pageSize != pageSize) return 0;
  return firstPageSays(page, pageSize).damaged ? 0 : header.believedPageCount();
}

// A journal and the data file beside it, as readHotJournal reads them.
struct JournalAndFile {
  const JournalRead& journal;
  int64_t journalSize;
  const JournalRead& data;
  int64_t dataSize;
  DatabaseHeader dataHeader; // not valid when the file has none
};

// The sector size the journal was written with, from its own bytes: the first copy begins at the
// first sector boundary, the header's tail being zeros up to it (a page number's first byte is
// zero below 2^24 pages, so the first byte that is not lies within four bytes of the boundary).
// 0 when it holds nothing after its header; `readable` goes false when it cannot be read.
uint32_t sectorOfJournal(const JournalAndFile& f, bool& readable) {
  std::vector<unsigned char> tail(size_t(std::min<int64_t>(f.journalSize, kMaxSectorSize + 8) - int64_t(JournalHeader::kSize)));
  if (tail.empty()) return 0;
  if (!f.journal(tail.data(), int(tail.size()), int64_t(JournalHeader::kSize))) {
    readable = false;
    return 0;
  }
  const auto first = std::find_if(tail.begin(), tail.end(), [](unsigned char c) { return c != 0; });
  if (first == tail.end()) return 0;
  const uint32_t sector = std::bit_floor(uint32_t(JournalHeader::kSize + size_t(first - tail.begin())));
  return sector <= kMaxSectorSize ? sector : 0;
}

// What the sections of a journal tell of it, as readHotJournal needs it.
struct Sections {
  bool agree = true;       // SQLite plays back every copy and ends where the journal ends
  bool unfinished = false; // the first header's magic or record count is not yet whole on disk
  bool nameCut = false;    // a name record begins but does not end whole
  std::string superJournal;
};

// Whether a whole section header lies at any sector boundary from `from` on: one a section not
// yet synced is followed by means that section was synced once and changed since.
bool wholeHeaderFrom(const JournalAndFile& f, int64_t from, uint32_t sector) {
  for (int64_t at = from; at + int64_t(sizeof kJournalMagic) <= f.journalSize; at += sector) {
    unsigned char magic[sizeof kJournalMagic];
    if (!f.journal(magic, sizeof magic, at) || std::memcmp(magic, kJournalMagic, sizeof magic) == 0) return true;
  }
  return false;
}

// The name record whose number lies at `at`: whole when it ends the journal as SQLite reads it.
void readNameRecord(const JournalAndFile& f, int64_t at, Sections& out) {
  const auto name = superJournalNameAtEnd(f.journal, f.journalSize);
  if (name && name->nameAt == at + 4) out.superJournal = name->name;
  else out.nameCut = true;
}

// A record of a section as it lies: its page number, where its copy begins, whether SQLite's own
// sum of it holds, whether the copy carries a database header (only the first page does), and
// whether it is torn: in a section not yet synced, its copy fails the sum it carries; or, where
// it carries none (`unsummed`), it may be torn in any of its sectors.
struct LaidRecord {
  uint32_t number = 0;
  int64_t at = 0;
  bool sumHolds = false, databaseHeader = false, torn = false, unsummed = false;
};

// A section as it lies: its header's bytes (zeros past the journal's end), its records and the
// seal they sum to as they lie.
struct LaidSection {
  int64_t header = 0;
  unsigned char bytes[JournalHeader::kSize] = {};
  JournalHeader h;
  std::vector<LaidRecord> records;
  uint32_t seal = 0;
};

// Whether the section's copies are the pages the data file holds at their places: nothing of the
// file was written under it. A torn copy is passed over; one that carries no sum may differ from
// the file's page only in sectors of the journal a power loss left as zeros.
bool copiesAreTheFile(const JournalAndFile& f, uint32_t pageSize, const LaidSection& s) {
  constexpr int64_t kLostSector = 512;
  std::vector<unsigned char> copy(pageSize), page(pageSize);
  return std::all_of(s.records.begin(), s.records.end(), [&](const LaidRecord& r) {
    if (r.torn) return true;
    if (!f.journal(copy.data(), int(pageSize), r.at) || !f.data(page.data(), int(pageSize), int64_t(r.number - 1) * pageSize))
      return false;
    for (int64_t from = 0, to; from < pageSize; from = to) {
      to = std::min<int64_t>(pageSize, (r.at + from) / kLostSector * kLostSector + kLostSector - r.at);
      const auto a = copy.begin() + from, b = copy.begin() + to;
      const bool lost = r.unsummed && std::all_of(a, b, [](unsigned char c) { return c == 0; });
      if (!lost && !std::equal(a, b, page.begin() + from)) return false;
    }
    return true;
  });
}

struct Layout {
  std::vector<LaidSection> sections;
  bool readable = true;
  bool stray = false;  // where a header would lie, neither a header (whole or being written) nor a name record
  int64_t nameAt = -1; // the number of a name record lies here
};

// The sections as they lie, read as SQLite reads them: a header at each sector boundary after
// the records before it, each followed by its records (page number, page, SQLite's own sum),
// ended by a page number of 0, the super-journal's name record or the next header. A header
// whose magic is not whole ends them, as it ends SQLite's playback; its records are read up to
// the first one not whole. Every read is bounded by the journal's size, and each of its bytes is
// read once.
Layout sectionsAsTheyLie(const JournalAndFile& f, uint32_t pageSize, uint32_t sector) {
  Layout out;
  const auto unreadable = [&out] {
    out.readable = false;
    return out;
  };
  const int64_t recordSize = int64_t(pageSize) + 8;
  const uint32_t nameRecord = superJournalRecord(pageSize);
  const unsigned char zeros[sizeof kJournalMagic] = {};
  std::vector<unsigned char> page(pageSize);
  // The sums the copies carry: the file's, until the copy of its first page says.
  SumKind kind = f.dataHeader.valid() ? kindOfReserve(f.dataHeader.reserve) : SumKind::None;
  for (int64_t header = 0; header < f.journalSize;) {
    LaidSection s;
    s.header = header;
    if (!f.journal(s.bytes, int(std::min<int64_t>(sizeof s.bytes, f.journalSize - header)), header)) return unreadable();
    s.h = JournalHeader::parse(s.bytes);
    if (!s.h.magic && header > 0 && bigEndian32(s.bytes) == nameRecord) {
      out.nameAt = header;
      return out;
    }
    if (!s.h.magic && !tornBetween(s.bytes, zeros, kJournalMagic, sizeof kJournalMagic)) {
      out.stray = true;
      return out;
    }
    int64_t at = header + sector;
    uint32_t running = 0;
    for (; at + recordSize <= f.journalSize; at += recordSize) {
      unsigned char number[8], sum[4];
      if (!f.journal(number, 8, at)) return unreadable();
      const uint32_t n = bigEndian32(number);
      if (n == nameRecord || (at % sector == 0 && std::memcmp(number, kJournalMagic, 8) == 0)) break;
      if (!f.journal(page.data(), int(pageSize), at + 4) || !f.journal(sum, 4, at + 4 + pageSize)) return unreadable();
      const bool sumHolds = playbackSum(s.h.nonce, page.data(), pageSize) == bigEndian32(sum);
      // The zeros after a section's last record end it; a record the header counts whose copy
      // SQLite's sum still holds has lost its number. A section not yet synced ends at its first
      // record not whole.
      if (n == 0 && (!s.h.magic || s.records.size() >= s.h.records || !sumHolds)) break;
      if (!s.h.magic && !sumHolds) break;
      running = addToSeal(running, uint32_t(s.records.size()), n, page.data() + pageSize - 8);
      const bool databaseHeader = DatabaseHeader::parse(page.data()).valid();
      // A power loss may leave any sector of a copy not yet synced unwritten, where SQLite's sum,
      // of a byte in every 200, may not see it; the copy's own sum does.
      bool torn = false;
      if (n == 1 && databaseHeader) {
        const FirstPage says = firstPageSays(page.data(), pageSize);
        torn = says.damaged;
        if (!says.damaged) kind = says.kind;
      } else if (kind == SumKind::Content || kind == SumKind::Place) {
        torn = !holdsAs(kind, page.data(), pageSize, n);
      }
      const bool unsummed = !torn && kind != SumKind::Content && kind != SumKind::Place;
      s.records.push_back({n, at + 4, sumHolds, databaseHeader, torn && !s.h.magic, unsummed && !s.h.magic});
    }
    s.seal = sealOf(running);
    const bool magic = s.h.magic;
    out.sections.push_back(std::move(s));
    unsigned char number[4];
    if (at + 4 <= f.journalSize && f.journal(number, 4, at) && bigEndian32(number) == nameRecord) {
      out.nameAt = at;
      return out;
    }
    if (!magic) return out;
    header = (at - 1) / sector * sector + sector;
  }
  return out;
}

// Whether a section's seal is as a power loss can leave it: whole; or, in the journal's last
// section, any part of it written over what the header held before, the data file never
// written under the section (its copies still the file's pages).
bool sealAsLeft(const JournalAndFile& f, uint32_t pageSize, const LaidSection& s, bool last) {
  if (s.h.seal == s.seal) return true;
  return last && JournalHeader::sealTornOf(s.bytes, s.seal, s.header == 0) && copiesAreTheFile(f, pageSize, s);
}

// The journal as its sections tell it. A section SQLite synced counts its records exactly (this
// engine's files never sit on a device that appends safely, where it would write 0xFFFFFFFF) and,
// in a sealed journal, holds its seal; only the last may be caught in its syncing (its twelve
// bytes and seal each part written, nothing of the file written under it), which SQLite stops in
// and nothing after. Any other disagreement of any section is damage, whatever the sections
// after it hold. The copies of a section whose seal fails, and all after a lost number, tell no
// page for certain (HotJournal::untrusted).
Sections judgeSections(const JournalAndFile& f, uint32_t pageSize, uint32_t sector, const Layout& l, HotJournal& j) {
  Sections out;
  if (!l.readable) {
    j.playable = false;
    return out;
  }
  out.agree = !l.stray;
  // Whether the journal was sealed: a header's seal bytes hold other than the zeros SQLite leaves
  // there, or the earlier versions' mark in the first one. Only a process that seals writes this
  // version's mark, and it seals every section it syncs: in such a journal a synced section
  // without its seal is damage. A journal with none is an earlier version's.
  const bool sealed = std::any_of(l.sections.begin(), l.sections.end(),
                                  [](const LaidSection& s) { return s.h.seal != 0 && !(s.header == 0 && s.h.earlierMark); });
  bool trusted = true;
  for (size_t i = 0; i < l.sections.size(); ++i) {
    const LaidSection& s = l.sections[i];
    const bool first = i == 0, last = i + 1 == l.sections.size() && !l.stray;
    const auto found = uint32_t(s.records.size());
    if (first && (s.h.pageSize != pageSize || s.h.sectorSize != sector)) out.agree = false;
    if (JournalHeader::unfinished(s.bytes, found)) {
      const bool passedOver = last && !wholeHeaderFrom(f, s.header + sector, sector) &&
                              JournalHeader::sealTornOf(s.bytes, s.seal, first) &&
                              copiesAreTheFile(f, pageSize, s);
      if (passedOver) {
        out.unfinished = first;
        if (l.nameAt >= 0) readNameRecord(f, l.nameAt, out);
        return out;
      }
      out.agree = false;
      trusted = false;
    } else if (!s.h.magic || s.h.records != found) {
      out.agree = false;
    }
    if (sealed && !sealAsLeft(f, pageSize, s, last)) {
      out.agree = false;
      trusted = false;
    }
    for (const LaidRecord& r : s.records) {
      uint32_t known = r.number; // the page the copy is of, as far as can be told
      if (r.number == 0) {
        trusted = false;
      } else if ((r.number == 1) != r.databaseHeader) {
        // Only the first page carries the database header: a copy that does is the first page's
        // whatever its number, and one numbered 1 that does not has lost its number.
        out.agree = false;
        known = r.number == 1 ? 0 : 1;
        trusted = trusted && r.number != 1;
      }
      if (!r.sumHolds || r.number == 0) out.agree = false; // SQLite would stop its playback here
      (trusted ? j.copies : j.untrusted).push_back({known, r.at});
    }
  }
  if (l.nameAt >= 0) readNameRecord(f, l.nameAt, out);
  // A journal ending in a name record that no record number leads to was changed.
  else if (superJournalNameAtEnd(f.journal, f.journalSize)) out.agree = false;
  return out;
}

// Whether the journal's copy of the first page is of the state the data file was in when its
// transaction began: the change counter SQLite raises once in every transaction, at its commit,
// is the copy's or one more. A journal with no copy of the first page, or beside a file without
// a header, cannot tell.
bool belongsToFile(const JournalAndFile& f, const HotJournal& j) {
  const auto first = std::find_if(j.copies.begin(), j.copies.end(), [](const JournalCopy& c) { return c.page == 1; });
  unsigned char copy[DatabaseHeader::kSize];
  if (first == j.copies.end() || !f.dataHeader.valid() || j.pageSize < sizeof copy ||
      !f.journal(copy, sizeof copy, first->at))
    return true;
  const DatabaseHeader before = DatabaseHeader::parse(copy);
  const uint32_t now = f.dataHeader.changeCounter;
  return before.valid() && (now == before.changeCounter || now == before.changeCounter + 1);
}

// The pages the file had when the transaction began, bounded by the journal and the data file:
// no copy is of a page past them (pages the transaction added are not journalled); pages past
// the file's present end have each their copy (a shrinking journals what it cuts off); and
// pages past the count the transaction's first page gave are copied or are leftovers past that
// count, which carry no sum of the second kind. Sets the journal's pagesBefore; false when the
// header's count is not so bounded.
bool pagesBeforeBounded(const JournalAndFile& f, uint32_t pagesBefore, HotJournal& j) {
  std::vector<unsigned char> page(j.pageSize);
  const auto firstCopy =
      std::find_if(j.copies.begin(), j.copies.end(), [](const JournalCopy& c) { return c.page == 1; });
  const uint64_t dataPages = j.pageSize ? (uint64_t(std::max<int64_t>(f.dataSize, 0)) + j.pageSize - 1) / j.pageSize : 0;
  uint32_t original = 0; // the count of the transaction's first page, when it can be believed
  bool leftoversPossible = false; // that page is of a converted file, which a killed conversion may have left longer
  if (j.pageSize) {
    const bool read = firstCopy != j.copies.end() ? f.journal(page.data(), int(j.pageSize), firstCopy->at)
                                                  : f.dataSize >= int64_t(j.pageSize) && f.data(page.data(), int(j.pageSize), 0);
    if (read && !(firstCopy == j.copies.end() && pagesBefore == 0)) {
      original = believedCount(page.data(), j.pageSize);
      leftoversPossible = kindOfReserve(page[DatabaseHeader::kReserveAt]) == SumKind::Place;
    }
  }
  std::vector<uint32_t> copied;
  for (const JournalCopy& c : j.copies) copied.push_back(c.page);
  std::sort(copied.begin(), copied.end());
  const bool duplicates = std::adjacent_find(copied.begin(), copied.end()) != copied.end();
  copied.erase(std::unique(copied.begin(), copied.end()), copied.end());
  const auto isCopied = [&](uint32_t n) { return std::binary_search(copied.begin(), copied.end(), n); };
  bool bounded = !duplicates && j.pageSize && (copied.empty() || copied.back() <= pagesBefore);
  if (bounded && pagesBefore > dataPages) {
    const auto past = std::upper_bound(copied.begin(), copied.end(), uint32_t(dataPages));
    bounded = uint64_t(copied.end() - past) == pagesBefore - dataPages;
  } else if (bounded && original) {
    bounded = pagesBefore >= original;
    for (uint32_t n = original + 1; bounded && n <= pagesBefore; ++n) {
      if (isCopied(n)) continue;
      bounded = leftoversPossible;
      if (!bounded) break;
      std::fill(page.begin(), page.end(), 0);
      f.data(page.data(), int(std::min<int64_t>(j.pageSize, f.dataSize - int64_t(n - 1) * j.pageSize)),
             int64_t(n - 1) * j.pageSize);
      bounded = !holdsAs(SumKind::Place, page.data(), j.pageSize, n);
    }
  }
  j.pagesBefore = bounded ? pagesBefore : original;
  return bounded;
}

// The kind of sums the copies carry: their first page's says (a transaction that reaches the
// file nearly always changes the first page), or else the first copy's. Notes the failing copies.
SumKind checkCopies(const JournalAndFile& f, HotJournal& j) {
  std::vector<unsigned char> page(j.pageSize);
  const auto holds = [&](SumKind kind, const JournalCopy& c) {
    return f.journal(page.data(), int(j.pageSize), c.at) && holdsAs(kind, page.data(), j.pageSize, c.page);
  };
  SumKind kind = SumKind::None;
  bool firstCopyDamaged = false;
  const auto firstCopy =
      std::find_if(j.copies.begin(), j.copies.end(), [](const JournalCopy& c) { return c.page == 1; });
  if (firstCopy != j.copies.end()) {
    const FirstPage says = f.journal(page.data(), int(j.pageSize), firstCopy->at) ? firstPageSays(page.data(), j.pageSize)
                                                                                 : FirstPage{true, SumKind::Either};
    firstCopyDamaged = says.damaged;
    kind = says.kind;
  } else if (!j.copies.empty()) {
    for (const SumKind summed : {SumKind::Content, SumKind::Place})
      if (holds(summed, j.copies.front())) kind = summed;
  }
  if (firstCopyDamaged) j.failing.push_back(1);
  for (const JournalCopy& c : j.copies)
    if (c.page != 1 && !holds(kind, c)) j.failing.push_back(c.page);
  return kind;
}

// A journal that could not be judged, a file of it or beside it not opened for want of descriptors.
HotJournal unjudged(int error) {
  HotJournal j;
  j.hot = true;
  j.noDescriptors = error;
  return j;
}

} // namespace

std::vector<uint32_t> HotJournal::damagedPages() const {
  std::vector<uint32_t> out = failing;
  if (!playable) {
    for (const JournalCopy& c : copies) out.push_back(c.page);
    for (const JournalCopy& c : untrusted)
      if (c.page) out.push_back(c.page);
    if (out.empty()) out.push_back(1);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

HotJournal readHotJournal(const JournalRead& journal, int64_t journalSize, const JournalRead& data, int64_t dataSize) {
  HotJournal j;
  unsigned char first[JournalHeader::kSize];
  // SQLite passes over a journal whose first byte is still zero: it was never synced, so the
  // file was never written under it.
  if (journalSize < int64_t(sizeof first) || !journal(first, sizeof first, 0) || first[0] == 0) return j;
  j.hot = true;
  const JournalHeader header = JournalHeader::parse(first);

  // What the journal holds is read from the journal itself and the data file, never from the
  // numbers of its header: the page size is the data file's (which no transaction changes).
  JournalAndFile f{journal, journalSize, data, dataSize, {}};
  unsigned char dataHeader[DatabaseHeader::kSize];
  if (dataSize >= int64_t(sizeof dataHeader) && data(dataHeader, sizeof dataHeader, 0))
    f.dataHeader = DatabaseHeader::parse(dataHeader);
  j.pageSize = f.dataHeader.valid() ? f.dataHeader.pageSize : powerOfTwo(header.pageSize, 512, 65536) ? header.pageSize : 0;
  const bool dataSecondKind = f.dataHeader.valid() && kindOfReserve(f.dataHeader.reserve) == SumKind::Place;
  bool readable = true;
  const uint32_t sector = sectorOfJournal(f, readable);

  Sections sections;
  if (j.pageSize && sector) {
    sections = judgeSections(f, j.pageSize, sector, sectionsAsTheyLie(f, j.pageSize, sector), j);
  } else if (!JournalHeader::unfinished(first, 0)) {
    // Nothing but the header: its numbers must still be ones SQLite takes.
    sections.agree =
        header.magic && j.pageSize && header.pageSize == j.pageSize && powerOfTwo(header.sectorSize, 32, kMaxSectorSize);
  } else {
    sections.unfinished = true;
  }
  if (sections.unfinished) {
    // Cut short before the data file was written: nothing of it is the file's past.
    j.unfinished = true;
    j.copies.clear();
    j.untrusted.clear();
    return j;
  }
  j.superJournal = sections.superJournal;
  j.nameCut = sections.nameCut;
  j.belongs = belongsToFile(f, j);
  if (!j.belongs) {
    j.playable = false;
    return j;
  }

  const SumKind kind = checkCopies(f, j);
  // Copies whose first page's copy says they carry no sums are of a file without them (a
  // conversion's journal beside the file it began to convert); where no copy tells, they are the
  // file's kind.
  const bool firstCopied = std::any_of(j.copies.begin(), j.copies.end(), [](const JournalCopy& c) { return c.page == 1; });
  j.kind = kind == SumKind::None && dataSecondKind && !firstCopied ? SumKind::Place : kind;
  // The mark tells the journals of this version from those of earlier ones, whose copies' sums
  // were not always true; none of those was ever written beside a file of the second kind, so
  // such a journal is checked whatever its mark says.
  j.checked = header.marked || dataSecondKind || kind == SumKind::Place;
  if (!j.checked) j.failing.clear();
  const bool bounded = pagesBeforeBounded(f, header.pagesBefore, j);
  j.playable = j.playable && readable && sections.agree && bounded;
  return j;
}

HotJournal journalBeside(const JournalRead& journal, int64_t journalSize, const std::string& isd) {
  const ReadOnlyFd data(isd);
  if (outOfDescriptors(data.error)) return unjudged(data.error);
  // A tail the file system keeps as a hole holds no page (dataEnd): the journal is held against
  // the pages the file holds, at the cost of reading them.
  return readHotJournal(journal, journalSize, data.reader(), data.fd >= 0 ? int64_t(dataEnd(data.fd, uint64_t(data.size))) : 0);
}

HotJournal hotJournalBeside(const std::string& isd) {
  if (isd.size() < 4 || isd.compare(isd.size() - 4, 4, ".ISD") != 0) return {};
  const ReadOnlyFd journal(isd.substr(0, isd.size() - 4) + ".ISF");
  if (outOfDescriptors(journal.error)) return unjudged(journal.error);
  if (journal.fd < 0 || journal.size == 0) return {};
  return journalBeside(journal.reader(), journal.size, isd);
}

} // namespace detail

bool journalWaiting(const std::string& path) { return detail::hotJournalBeside(detail::diskNames(path).isd).hot; }

} // namespace isam
