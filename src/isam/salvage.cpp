// Reading what is left of a damaged data file straight from its pages, without trusting SQLite
// to get past the damage: the records tree is walked from its root, a page that cannot be read
// is noted with the keys around it and its neighbours are read on; when part of the tree was
// lost, every other page that holds records of this file (and is not free) is read too, so the
// records under a damaged inner page come back. The secondary indexes are read for their
// primary keys, which name exactly the records that could not be found.
#include "isam/internal.h"
#include "isam/salvage.h"

#include <algorithm>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace isam::detail {

namespace {

uint32_t be16(const unsigned char* p) { return uint32_t(p[0]) << 8 | p[1]; }

// SQLite's variable-length integer; false past `end`.
bool varint(const unsigned char*& p, const unsigned char* end, uint64_t& v) {
  v = 0;
  for (int i = 0; i < 9; ++i) {
    if (p >= end) return false;
    const unsigned char b = *p++;
    if (i == 8) {
      v = (v << 8) | b;
      return true;
    }
    v = (v << 7) | (b & 0x7f);
    if (!(b & 0x80)) return true;
  }
  return true;
}

struct Column {
  bool text = false, blob = false;
  std::string bytes; // texts and blobs; integers big-endian as stored
  int64_t integer() const {
    int64_t v = bytes.empty() ? 0 : static_cast<signed char>(bytes[0]);
    for (size_t i = 1; i < bytes.size(); ++i) v = v * 256 + static_cast<unsigned char>(bytes[i]);
    return v;
  }
};

// The columns of a record in SQLite's record format; false when it is not one.
bool parseRecord(const std::string& payload, std::vector<Column>& out) {
  out.clear();
  const auto start = reinterpret_cast<const unsigned char*>(payload.data());
  const unsigned char* end = start + payload.size();
  const unsigned char* p = start;
  uint64_t headerSize;
  if (!varint(p, end, headerSize) || headerSize > payload.size() || headerSize < 1) return false;
  const unsigned char* headerEnd = start + headerSize;
  size_t body = headerSize;
  while (p < headerEnd) {
    uint64_t type;
    if (!varint(p, headerEnd, type)) return false;
    static const int sizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, -1, -1};
    Column c;
    uint64_t n;
    if (type >= 12) {
      n = (type - 12) / 2;
      c.text = type % 2 == 1;
      c.blob = !c.text;
    } else if (sizes[type] < 0) {
      return false;
    } else {
      n = static_cast<uint64_t>(sizes[type]);
    }
    if (n > payload.size() - body) return false;
    c.bytes.assign(payload, body, n);
    if (type == 9) c.bytes = "\x01";
    body += n;
    out.push_back(std::move(c));
  }
  return p == headerEnd && body == payload.size();
}

// The pages of the file as the last committed transaction left them, as far as they can be
// told: a journal a crash left, which SQLite would not play back (damaged), still gives the
// pages the killed transaction changed as they were before it, wherever a copy's sum holds; a
// page whose copy fails is not known, and pages the transaction added are no part of the file.
// A journal that does not belong to the file (an earlier transaction's, another file's) or that
// was cut short before the file was written under it says nothing of the file's past.
class Pages {
 public:
  explicit Pages(const std::string& path) : journal_(hotJournalBeside(path)) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    struct stat st;
    // A tail the file system keeps as a hole holds no page, however long it is.
    if (::fstat(fd_, &st) == 0) size_ = dataEnd(fd_, static_cast<uint64_t>(st.st_size));
    if (!journal_.belongs || journal_.unfinished) journal_ = HotJournal{};
    if (journal_.hot) {
      journalFd_ = ::open((path.substr(0, path.size() - 4) + ".ISF").c_str(), O_RDONLY | O_CLOEXEC);
      // The first copy of a page is its past. Where the sums are bound to the pages, a copy is
      // the past of the page its sum holds at, whatever number it carries (a number changed or
      // lost is found again among the file's pages). Otherwise a copy after a lost number tells
      // no page for certain but the first (the one page with the database header): the pages
      // the others name are not known, and never read as the killed transaction left them.
      if (journal_.kind == SumKind::Place) {
        for (const auto* copies : {&journal_.copies, &journal_.untrusted})
          for (const JournalCopy& c : *copies) {
            const uint32_t page = pageOfCopy(c);
            if (page) copies_.emplace(page, c.at);
            else if (c.page) copies_.emplace(c.page, -1);
          }
      } else {
        for (const JournalCopy& c : journal_.copies) copies_.emplace(c.page, c.at);
        for (uint32_t page : journal_.failing) copies_[page] = -1;
        for (const JournalCopy& c : journal_.untrusted)
          if (pageOfCopy(c) == 1) copies_.emplace(1, c.at);
        for (const JournalCopy& c : journal_.untrusted)
          if (c.page) copies_.emplace(c.page, -1);
      }
    }
    unsigned char h[DatabaseHeader::kSize];
    const DatabaseHeader header = readRaw(1, h, sizeof h) ? DatabaseHeader::parse(h) : DatabaseHeader{};
    if (header.valid()) {
      if (header.reserve < header.pageSize - 480) {
        pageSize_ = header.pageSize;
        usable_ = header.pageSize - header.reserve;
      }
      headerValid_ = true;
      freeTrunk_ = header.freeTrunk;
      headerPages_ = header.believedPageCount();
    }
    if (journal_.hot && journal_.pagesBefore && journal_.pageSize == pageSize_)
      size_ = std::min<uint64_t>(size_, uint64_t(journal_.pagesBefore) * pageSize_);
    // A file whose first page says it carries sums (or carries one) has every page checked.
    std::string first(pageSize_, '\0');
    if (readRaw(1, first.data(), pageSize_))
      kind_ = firstPageSays(reinterpret_cast<const unsigned char*>(first.data()), pageSize_).kind;
    // A page is judged by the kinds it may be: its first page's, or a later one, as a first page
    // put back from before the file's conversion leaves the rest of its pages summed the new way.
    // Such a first page's free list and schema are not those of the other pages.
    if (kind_ == SumKind::Content || kind_ == SumKind::Either) {
      std::string page(pageSize_, '\0');
      for (uint32_t n = 2; n <= count() && n <= 65 && !stale_; ++n)
        stale_ = readRaw(n, page.data(), pageSize_) &&
                 holdsAs(SumKind::Place, reinterpret_cast<const unsigned char*>(page.data()), pageSize_, n);
    }
  }
  ~Pages() {
    if (fd_ >= 0) ::close(fd_);
    if (journalFd_ >= 0) ::close(journalFd_);
  }
  bool ok() const { return fd_ >= 0; }
  // Whether the first page is of an older kind than the others: its schema and free list are not
  // theirs.
  bool firstPageStale() const { return stale_; }
  // Whether pages are read from a journal's copies: the schema SQLite read is the killed
  // transaction's then, not the file's.
  bool fromJournal() const { return !copies_.empty(); }
  uint32_t count() const { return static_cast<uint32_t>(size_ / pageSize_); }
  uint32_t lockByte() const { return lockBytePage(pageSize_); }
  // Pages the header says the file has (0 when it does not say); more than count() when the
  // file was cut short, but never more than twice count(): a damaged header's wild count costs
  // no more than the file's size.
  uint32_t headerPages() const { return uint32_t(std::min<uint64_t>(headerPages_, 2 * uint64_t(count()))); }
  // The bytes of a page holding records (its size less the reserve its sums take); 0 for a page
  // that is not there or whose checksum fails: a damaged page is never read.
  uint32_t read(uint32_t page, std::string& out) const {
    if (page == 0 || page > count()) return 0;
    out.resize(pageSize_);
    if (!readRaw(page, out.data(), pageSize_)) return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(out.data());
    if (holdsAs(kind_, b, pageSize_, page)) return kind_ == SumKind::None ? usable_ : pageSize_ - uint32_t(reserveOf(kind_));
    if ((kind_ == SumKind::Content || kind_ == SumKind::Either) && holdsAs(SumKind::Place, b, pageSize_, page))
      return pageSize_ - uint32_t(reserveOf(SumKind::Place));
    return 0;
  }
  // The pages on the free list, as far as it can be followed.
  std::set<uint32_t> freePages() const {
    std::set<uint32_t> out;
    if (!headerValid_ || stale_) return out;
    std::string p;
    for (uint32_t trunk = freeTrunk_, u; trunk && !out.count(trunk) && (u = read(trunk, p)) != 0;) {
      out.insert(trunk);
      const auto b = reinterpret_cast<const unsigned char*>(p.data());
      const uint32_t leaves = bigEndian32(b + 4);
      if (leaves > (u - 8) / 4) break;
      for (uint32_t i = 0; i < leaves; ++i) out.insert(bigEndian32(b + 8 + 4 * i));
      trunk = bigEndian32(b);
    }
    return out;
  }

 private:
  // The page the copy `c` is known to be of by its bytes alone: where the journal's sums are of
  // the second kind, the page its sum holds at (its number's, or else the one of the file's pages
  // it holds at); otherwise the first page when it carries the database header. 0 for none.
  uint32_t pageOfCopy(const JournalCopy& c) const {
    const uint32_t size = journal_.pageSize;
    std::vector<unsigned char> copy(size);
    if (size < DatabaseHeader::kSize || ::pread(journalFd_, copy.data(), size, off_t(c.at)) != ssize_t(size)) return 0;
    if (journal_.kind != SumKind::Place) return DatabaseHeader::parse(copy.data()).pageSize == size ? 1 : 0;
    if (c.page && holdsAs(SumKind::Place, copy.data(), size, c.page)) return c.page;
    // Else the page its sum binds it to, among the pages before the transaction as far as the
    // file's size bounds them.
    const uint64_t inFile = size_ / size;
    const uint64_t pages = std::min<uint64_t>(std::max<uint64_t>(journal_.pagesBefore, inFile), 2 * inFile + 1);
    const std::optional<uint32_t> place = placeOfSum(copy.data(), size);
    return place && *place <= pages ? *place : 0;
  }

  // A page's bytes as the last commit left them: its journal copy, else the file's.
  bool readRaw(uint32_t page, void* into, size_t n) const {
    const auto copy = copies_.find(page);
    if (copy != copies_.end())
      return copy->second >= 0 && n <= journal_.pageSize && ::pread(journalFd_, into, n, off_t(copy->second)) == ssize_t(n);
    return ::pread(fd_, into, n, off_t(page - 1) * pageSize_) == static_cast<ssize_t>(n);
  }

  int fd_ = -1, journalFd_ = -1;
  HotJournal journal_;
  std::map<uint32_t, int64_t> copies_; // page -> where its copy lies in the journal; -1 failing
  uint64_t size_ = 0;
  uint32_t pageSize_ = 4096, usable_ = 4096;
  bool headerValid_ = false, stale_ = false;
  SumKind kind_ = SumKind::None;
  uint32_t freeTrunk_ = 0, headerPages_ = 0;
};

// The root pages named in the schema table when it lies whole on the first page (as it does for
// the engine's few tables and indexes), for a file SQLite itself refuses to open.
std::map<std::string, uint32_t> rootsFromFirstPage(const Pages& pages) {
  std::map<std::string, uint32_t> roots;
  std::string page;
  const uint32_t u = pages.firstPageStale() ? 0 : pages.read(1, page);
  if (!u) return roots;
  const auto b = reinterpret_cast<const unsigned char*>(page.data());
  if (b[100] != 13) return roots;
  const uint32_t n = be16(b + 103);
  if (108 + 2 * n > u) return roots;
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t off = be16(b + 108 + 2 * i);
    if (off < 108 + 2 * n || off >= u) continue;
    const unsigned char* p = b + off;
    uint64_t size, rowid;
    if (!varint(p, b + u, size) || !varint(p, b + u, rowid) || size > static_cast<uint64_t>(b + u - p)) continue;
    std::vector<Column> cols;
    if (!parseRecord(std::string(reinterpret_cast<const char*>(p), size), cols) || cols.size() != 5 || !cols[1].text)
      continue;
    const int64_t root = cols[3].integer();
    if (root > 0 && root <= 0xffffffff) roots[cols[1].bytes] = static_cast<uint32_t>(root);
  }
  return roots;
}

struct Cell {
  uint32_t child = 0; // inner pages: the page of the entries before this one
  bool ok = false;
  std::vector<Column> columns;
};

// An index b-tree page (SQLite's kind for tables without rowid and for indexes): its cells and,
// for an inner page, its rightmost child. False when the page is not one at all.
bool parseIndexPage(const Pages& pages, uint32_t number, const std::string& page, uint32_t u, std::vector<Cell>& cells,
                    uint32_t& right) {
  const auto b = reinterpret_cast<const unsigned char*>(page.data());
  const uint32_t h = number == 1 ? 100 : 0;
  const unsigned char type = b[h];
  if (type != 2 && type != 10) return false;
  const bool inner = type == 2;
  const uint32_t headerLength = inner ? 12 : 8;
  const uint32_t n = be16(b + h + 3);
  const uint32_t pointers = h + headerLength;
  if (pointers + 2 * n > u) return false;
  right = inner ? bigEndian32(b + h + 8) : 0;
  const uint64_t maxLocal = (uint64_t(u) - 12) * 64 / 255 - 23;
  const uint64_t minLocal = (uint64_t(u) - 12) * 32 / 255 - 23;
  cells.assign(n, Cell{});
  for (uint32_t i = 0; i < n; ++i) {
    Cell& c = cells[i];
    uint32_t off = be16(b + pointers + 2 * i);
    if (off < pointers + 2 * n || off + (inner ? 4 : 0) >= u) continue;
    if (inner) {
      c.child = bigEndian32(b + off);
      off += 4;
    }
    const unsigned char* p = b + off;
    uint64_t size;
    if (!varint(p, b + u, size) || size > (uint64_t(1) << 30)) continue;
    uint64_t local = size;
    if (size > maxLocal) {
      const uint64_t k = minLocal + (size - minLocal) % (u - 4);
      local = k <= maxLocal ? k : minLocal;
    }
    const uint64_t at = static_cast<uint64_t>(p - b);
    if (at + local + (local < size ? 4 : 0) > u) continue;
    std::string payload(reinterpret_cast<const char*>(p), local);
    bool whole = true;
    if (local < size) {
      std::set<uint32_t> seen;
      std::string overflow;
      for (uint32_t next = bigEndian32(p + local); payload.size() < size;) {
        if (!next || seen.count(next) || !pages.read(next, overflow)) {
          whole = false;
          break;
        }
        seen.insert(next);
        const auto ob = reinterpret_cast<const unsigned char*>(overflow.data());
        payload.append(overflow, 4, std::min<uint64_t>(u - 4, size - payload.size()));
        next = bigEndian32(ob);
      }
    }
    c.ok = whole && parseRecord(payload, c.columns);
  }
  return true;
}

class Salvager {
 public:
  Salvager(const Pages& pages, const Template& tmpl, SalvageResult& out)
      : pages_(pages), tmpl_(tmpl), out_(out), indexed_(indexedFields(tmpl).size()) {}

  void walkRecords(uint32_t root) { walk(root, {}, {}, 0, true); }
  void walkIndex(uint32_t root) { walk(root, {}, {}, 0, false); }

  // Every page outside the records tree and the free list that holds records of this file.
  void readOrphans(const std::set<uint32_t>& freePages) {
    std::string page;
    std::vector<Cell> cells;
    for (uint32_t n = 1; n <= pages_.count(); ++n) {
      uint32_t u;
      if (visited_.count(n) || freePages.count(n) || !(u = pages_.read(n, page))) continue;
      uint32_t right;
      if (!parseIndexPage(pages_, n, page, u, cells, right)) continue;
      for (const Cell& c : cells) {
        Record r;
        if (isRecord(c) && decodeRecord(tmpl_, c.columns[1].bytes.data(), c.columns[1].bytes.size(), r))
          add(c.columns[0].bytes, c.columns[1].bytes);
      }
    }
  }

  // Pages the walk could not read, when the tree's root was not known: anything that is not a
  // page SQLite writes and not on the free list, and every page whose checksum fails.
  void noteUnknownPages(const std::set<uint32_t>& freePages) {
    std::string page;
    for (uint32_t n = 1; n <= pages_.count(); ++n) {
      if (freePages.count(n) || n == pages_.lockByte()) continue;
      const bool readable = pages_.read(n, page) != 0;
      const unsigned char type = readable ? static_cast<unsigned char>(page[n == 1 ? 100 : 0]) : 0;
      if (type != 2 && type != 5 && type != 10 && type != 13) out_.lost.push_back({n, {}, {}});
    }
  }

 private:
  bool isRecord(const Cell& c) const {
    return c.ok && c.columns.size() == 2 + indexed_ && c.columns[0].text && c.columns[1].blob;
  }

  void add(const std::string& key, const std::string& blob) {
    if (!seen_.insert(key).second) return;
    out_.records.push_back({key, blob});
  }

  void walk(uint32_t number, const std::optional<std::string>& low, const std::optional<std::string>& high, int depth,
            bool records) {
    if (records) {
      if (depth > 40 || !visited_.insert(number).second) {
        out_.lost.push_back({number, low, high});
        return;
      }
    } else if (depth > 40 || !indexVisited_.insert(number).second) {
      return;
    }
    std::string page;
    std::vector<Cell> cells;
    uint32_t right = 0;
    const uint32_t u = pages_.read(number, page);
    if (!u || !parseIndexPage(pages_, number, page, u, cells, right)) {
      if (records) out_.lost.push_back({number, low, high});
      return;
    }
    bool damaged = false;
    std::optional<std::string> before = low;
    for (const Cell& c : cells) {
      const bool good = records ? isRecord(c) : c.ok && c.columns.size() == 2 && c.columns[1].text;
      std::optional<std::string> key;
      if (good) key = records ? c.columns[0].bytes : c.columns[1].bytes;
      if (c.child) walk(c.child, before, key ? key : high, depth + 1, records);
      if (!good) {
        damaged = true;
        continue;
      }
      if (records) {
        Record r;
        if (!decodeRecord(tmpl_, c.columns[1].bytes.data(), c.columns[1].bytes.size(), r))
          out_.unreadable.push_back(*key);
        add(*key, c.columns[1].bytes);
      } else {
        out_.indexedKeys.insert(*key);
      }
      before = key;
    }
    if (right) walk(right, before, high, depth + 1, records);
    if (damaged && records) out_.lost.push_back({number, low, high});
  }

  const Pages& pages_;
  const Template& tmpl_;
  SalvageResult& out_;
  size_t indexed_ = 0;
  std::set<uint32_t> visited_, indexVisited_;
  std::set<std::string> seen_;
};

} // namespace

bool salvagePages(const std::string& isd, const Template& tmpl, const std::map<std::string, uint32_t>& roots,
                  SalvageResult& out) {
  Pages pages(isd);
  if (!pages.ok()) return false;
  Salvager s(pages, tmpl, out);
  const std::set<uint32_t> freePages = pages.freePages();
  const bool theirs = roots.empty() || pages.firstPageStale() || pages.fromJournal();
  const std::map<std::string, uint32_t> firstPageRoots = theirs ? rootsFromFirstPage(pages) : roots;
  const auto root = firstPageRoots.find("records");
  if (root != firstPageRoots.end()) {
    s.walkRecords(root->second);
  } else {
    s.noteUnknownPages(freePages);
    for (uint32_t n = pages.count() + 1; n <= pages.headerPages(); ++n) out.lost.push_back({n, {}, {}});
  }
  for (const int field : indexedFields(tmpl))
    if (auto ix = firstPageRoots.find(sqlIndexName(field)); ix != firstPageRoots.end()) s.walkIndex(ix->second);
  if (root == firstPageRoots.end() || !out.lost.empty()) s.readOrphans(freePages);
  return true;
}

} // namespace isam::detail
