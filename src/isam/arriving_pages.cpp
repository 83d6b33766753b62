// Reading SQLite's b-tree page and record formats a second time, for a data file arriving from
// outside (arriving_pages.h).
#include "isam/arriving_pages.h"

#include <algorithm>
#include <cstring>

namespace isam::detail {

namespace {

uint32_t bigEndian16(const unsigned char* b) { return uint32_t(b[0]) << 8 | b[1]; }

// The header of a b-tree page, at `at` of the page: its kind (2 and 5 inner pages, 10 and 13
// leaves; 5 and 13 of tables), its cells, where their content starts, its first free block.
struct BTreeHeader {
  unsigned char kind;
  bool inner;
  uint32_t length, cells, contentStart, firstFreeBlock;
  BTreeHeader(const unsigned char* page, uint32_t at)
      : kind(page[at]), inner(kind == 2 || kind == 5), length(inner ? 12 : 8), cells(bigEndian16(page + at + 3)),
        contentStart(bigEndian16(page + at + 5) == 0 ? 65536 : bigEndian16(page + at + 5)),
        firstFreeBlock(bigEndian16(page + at + 1)) {}
};

} // namespace

bool isBTreePage(const unsigned char* page, uint32_t usable, uint32_t at, uint32_t pages, bool tablesOnly) {
  const BTreeHeader h(page, at);
  if (!(h.kind == 5 || h.kind == 13 || (!tablesOnly && (h.kind == 2 || h.kind == 10)))) return false;
  const uint32_t pointersEnd = at + h.length + 2 * h.cells;
  if (pointersEnd > usable || h.contentStart > usable || (h.cells > 0 && h.contentStart < pointersEnd) ||
      page[at + 7] > 60)
    return false;
  return !h.inner || (bigEndian32(page + at + 8) >= 2 && bigEndian32(page + at + 8) <= pages);
}

uint64_t readVarint(const unsigned char* p, const unsigned char* end, int& length) {
  uint64_t value = 0;
  for (int i = 0; i < 9; ++i) {
    if (p + i >= end) break;
    if (i == 8) {
      length = 9;
      return value << 8 | p[i];
    }
    value = value << 7 | (p[i] & 0x7F);
    if (!(p[i] & 0x80)) {
      length = i + 1;
      return value;
    }
  }
  length = 0;
  return 0;
}

namespace {
// The bytes of a payload of `payload` bytes that its cell holds on a page of `usable` bytes, the
// rest going to overflow pages: SQLite's rule for table leaves and for index pages.
uint64_t localPayload(uint64_t payload, uint32_t usable, bool tableLeaf) {
  const uint64_t most = tableLeaf ? usable - 35 : uint64_t(usable - 12) * 64 / 255 - 23;
  if (payload <= most) return payload;
  const uint64_t least = uint64_t(usable - 12) * 32 / 255 - 23;
  const uint64_t kept = least + (payload - least) % (usable - 4);
  return kept <= most ? kept : least;
}
} // namespace

uint64_t serialSize(uint64_t type) {
  static constexpr uint8_t Sizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
  return type < 12 ? Sizes[type] : (type - 12) / 2;
}

namespace {
// The number of columns of the rows of an index of the engine's own named "ax<index>_<field>...":
// the index's value where it has an index, each field's stored value, then the key; nothing for
// another name. Which names a layout allows, holdsLayout judges.
[[nodiscard]] std::optional<uint16_t> ownIndexColumns(std::string_view name, bool& inIndexOrder, uint16_t& index) {
  if (name.substr(0, 2) != "ax") return std::nullopt;
  uint16_t numbers = 0;
  bool indexFirst = false; // an index other than 0, the key's
  size_t at = 2;
  while (true) {
    const size_t start = at;
    while (at < name.size() && name[at] >= '0' && name[at] <= '9') ++at;
    if (at == start || at - start > 5) return std::nullopt;
    if (numbers++ == 0) {
      indexFirst = name.substr(start, at - start).find_first_not_of('0') != std::string_view::npos;
      index = uint16_t(std::stoul(std::string(name.substr(start, at - start))));
    }
    if (at == name.size()) break;
    if (name[at++] != '_') return std::nullopt;
  }
  if (numbers < 2) return std::nullopt;
  inIndexOrder = indexFirst;
  return uint16_t(numbers - 1 + (indexFirst ? 1 : 0) + 1);
}

// The tree a row of the schema table names ("table" or "index", name, table, root page, SQL),
// read from the part of its payload the cell holds, and whether it is the meta table; nothing
// when the payload is no such row.
std::optional<SchemaTree> schemaRoot(const unsigned char* payload, uint64_t local, bool& meta) {
  const unsigned char* end = payload + local;
  int length = 0;
  const uint64_t headerSize = readVarint(payload, end, length);
  if (length == 0 || headerSize > local) return std::nullopt;
  uint64_t types[4];
  const unsigned char* p = payload + length;
  for (uint64_t& type : types) {
    type = readVarint(p, payload + headerSize, length);
    if (length == 0) return std::nullopt;
    p += length;
  }
  const auto integer = [](uint64_t type) { return (type >= 1 && type <= 6) || type == 8 || type == 9; };
  const auto text = [](uint64_t type) { return type >= 13 && type % 2 == 1; };
  if (types[0] != 13 + 2 * 5 || !text(types[1]) || !text(types[2]) || !integer(types[3])) return std::nullopt;
  const unsigned char* value = payload + headerSize;
  const uint64_t skipped = serialSize(types[0]) + serialSize(types[1]) + serialSize(types[2]);
  const uint64_t size = serialSize(types[3]);
  if (uint64_t(end - value) < skipped + size) return std::nullopt;
  const auto* chars = reinterpret_cast<const char*>(value);
  const std::string_view kind(chars, 5);
  const std::string_view name(chars + 5, size_t(serialSize(types[1])));
  const std::string_view table(chars + 5 + name.size(), size_t(serialSize(types[2])));
  if (kind != "table" && kind != "index") return std::nullopt;
  meta = kind == "table" && name == "meta";
  value += skipped;
  if (types[3] == 8 || types[3] == 9) return std::nullopt; // a root of 0 or 1 is no table's
  int64_t root = (value[0] & 0x80) ? -1 : 0;
  for (uint64_t i = 0; i < size; ++i) root = int64_t(uint64_t(root) << 8 | value[i]);
  if (root < 2 || root > int64_t(UINT32_MAX)) return std::nullopt;
  SchemaTree tree{uint32_t(root)};
  tree.order = KeysAtEnds;
  if (kind == "table") {
    if (meta) tree.form = MetaRow;
    if (name == "records") tree.form = RecordsRow;
  } else if (table == "meta") {
    tree.form = MetaIndexRow;
    tree.order = KeyLast;
  } else if (table == "records") {
    // A named index ("ix<field>") holds an index value and the key.
    bool inIndexOrder = true;
    uint16_t index = 0;
    const std::optional<uint16_t> own = ownIndexColumns(name, inIndexOrder, index);
    tree.form = inIndexOrder ? IndexRow : ScanIndexRow;
    tree.columns = own ? *own : 2;
    tree.order = inIndexOrder ? KeysAtEnds : KeyLast;
    if (own) {
      tree.field = index;
    } else if (name.size() > 2 && name.size() <= 7 && name.substr(0, 2) == "ix" &&
               name.find_first_not_of("0123456789", 2) == std::string_view::npos) {
      tree.field = uint16_t(std::stoul(std::string(name.substr(2))));
    }
  }
  return tree;
}

// The free blocks of a b-tree page (its header at `at`) as SQLite takes them: the first at or after
// the start of the cells, each further on than the end of the one before, none past the page.
// False when they are not so; each block's bytes go to `extents`.
bool readFreeBlocks(const unsigned char* page, uint32_t usable, const BTreeHeader& h,
                    std::vector<std::pair<uint32_t, uint32_t>>& extents) {
  uint32_t block = h.firstFreeBlock;
  if (block != 0 && block < h.contentStart) return false;
  while (block != 0) {
    if (block > usable - 4) return false;
    const uint32_t next = bigEndian16(page + block);
    const uint32_t size = bigEndian16(page + block + 2);
    if (size < 4 || block + size > usable || (next != 0 && next <= block + size + 3)) return false;
    extents.emplace_back(block, block + size);
    block = next;
  }
  return true;
}
} // namespace

bool readCells(const unsigned char* page, uint32_t usable, uint32_t at, uint32_t pages, uint64_t longestPayload,
               NamedByCells& named) {
  const BTreeHeader h(page, at);
  const unsigned char* end = page + usable;
  std::vector<std::pair<uint32_t, uint32_t>> extents; // the bytes of each cell and free block
  if (!readFreeBlocks(page, usable, h, extents)) return false;
  if (h.inner) named.children.push_back(bigEndian32(page + at + 8));
  if (h.kind == 13) named.roots.emplace();
  for (uint32_t i = 0; i < h.cells; ++i) {
    const uint32_t cell = bigEndian16(page + at + h.length + 2 * i);
    if (cell < h.contentStart || cell >= usable) return false;
    const unsigned char* p = page + cell;
    int length = 0;
    if (h.inner) {
      if (end - p < 4) return false;
      named.children.push_back(bigEndian32(p));
      p += 4;
    }
    const uint64_t payload = readVarint(p, end, length);
    if (length == 0 || payload > longestPayload) return false;
    p += length;
    if (h.kind != 5) {
      if (h.kind == 13) {
        readVarint(p, end, length);
        if (length == 0) return false;
        p += length;
      }
      const uint64_t local = localPayload(payload, usable, h.kind == 13);
      if (uint64_t(end - p) < local) return false;
      if (named.roots) {
        bool meta = false;
        if (const std::optional<SchemaTree> tree = schemaRoot(p, local, meta)) {
          named.roots->push_back(*tree);
          if (meta) named.metaRoot = tree->root;
        } else {
          named.roots.reset();
        }
      }
      named.payloads.push_back({p, local, payload});
      p += local;
      if (local != payload) {
        if (end - p < 4) return false;
        const uint64_t overflow = payload - local;
        const uint64_t chain = overflow / (usable - 4) + (overflow % (usable - 4) != 0);
        if (chain >= pages) return false;
        named.chains.emplace_back(bigEndian32(p), chain);
        p += 4;
      }
    } // else the number was the row id: an inner table page holds no payload
    extents.emplace_back(cell, uint32_t(p - page));
  }
  std::sort(extents.begin(), extents.end());
  for (size_t i = 1; i < extents.size(); ++i)
    if (extents[i].first < extents[i - 1].second) return false;
  return true;
}

bool isPageOrNone(uint32_t number, uint32_t pages) { return number == 0 || (number >= 2 && number <= pages); }

bool isTrunkPage(const unsigned char* page, uint32_t usable, uint32_t pages) {
  const uint32_t leaves = bigEndian32(page + 4);
  if (!isPageOrNone(bigEndian32(page), pages) || leaves > usable / 4 - 2) return false;
  for (uint32_t i = 0; i < leaves; ++i)
    if (!isPageOrNone(bigEndian32(page + 8 + 4 * i), pages) || bigEndian32(page + 8 + 4 * i) == 0) return false;
  return true;
}

bool readRow(const unsigned char* at, uint64_t local, uint64_t length, ArrivingRow& row) {
  row.types.clear();
  row.values.clear();
  const unsigned char* end = at + local;
  int size = 0;
  const uint64_t headerSize = readVarint(at, end, size);
  if (size == 0 || headerSize < uint64_t(size) || headerSize > local) return false;
  uint64_t offset = headerSize;
  for (const unsigned char* p = at + size; p < at + headerSize; p += size) {
    const uint64_t type = readVarint(p, at + headerSize, size);
    if (size == 0 || type == 10 || type == 11) return false;
    const uint64_t bytes = serialSize(type);
    if (bytes > length - std::min(offset, length)) return false;
    row.types.push_back(type);
    row.values.push_back(offset + bytes <= local
                             ? std::optional(std::string_view(reinterpret_cast<const char*>(at + offset), bytes))
                             : std::nullopt);
    offset += bytes;
  }
  return offset == length;
}

namespace {
// The value of serial type `type` held as `value`, as a part of a key.
KeyPart partOf(uint64_t type, const std::optional<std::string_view>& value) {
  if (!value) return {KeyUnknown, 0, {}};
  if (type == 0) return {KeyNull, 0, {}};
  if (type == 8 || type == 9) return {KeyInteger, type - 8, {}};
  if (type <= 7) {
    uint64_t bits = !value->empty() && (static_cast<unsigned char>((*value)[0]) & 0x80) && type != 7 ? ~uint64_t(0) : 0;
    for (const char c : *value) bits = bits << 8 | static_cast<unsigned char>(c);
    return {type == 7 ? KeyReal : KeyInteger, bits, {}};
  }
  return {type % 2 == 1 ? KeyText : KeyBlob, 0, *value};
}

// A part kept as bytes is its tag, then an integer's or a real's eight bytes, or a text's or a
// blob's length in four and its bytes: those before a text's or a blob's own (at most 9) into
// `head`, their count answered.
size_t partHead(const KeyPart& part, char* head) {
  size_t n = 0;
  head[n++] = char(part.tag);
  if (part.tag == KeyInteger || part.tag == KeyReal)
    for (int i = 7; i >= 0; --i) head[n++] = char(part.bits >> (8 * i));
  if (part.tag == KeyText || part.tag == KeyBlob)
    for (int i = 3; i >= 0; --i) head[n++] = char(uint32_t(part.bytes.size()) >> (8 * i));
  return n;
}

// A part kept as bytes at the end of `key`.
void appendKeyValue(std::string& key, const KeyPart& part) {
  char head[9];
  key.append(head, partHead(part, head));
  key.append(part.bytes);
}

// The columns of a row that order it in an index tree: the records table's key alone (a
// record's row is told by its blob), every column of any other index's row.
size_t orderColumns(const ArrivingRow& row) { return row.types.size() >= 2 && row.blob(1) ? 1 : row.types.size(); }
} // namespace

// The key a row is ordered by (orderColumns), kept as bytes.
void orderKey(const ArrivingRow& row, std::string& key) {
  key.clear();
  for (size_t column = 0; column < orderColumns(row); ++column)
    appendKeyValue(key, partOf(row.types[column], row.values[column]));
}

void orderParts(const ArrivingRow& row, std::vector<KeyPart>& parts) {
  parts.clear();
  for (size_t column = 0; column < orderColumns(row); ++column) parts.push_back(partOf(row.types[column], row.values[column]));
}

namespace {
// One part of a key kept as bytes at `at`, which moves past it.
KeyPart keyPartAt(std::string_view key, size_t& at) {
  KeyPart part{KeyValue(key[at++]), 0, {}};
  const auto read = [&](int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | static_cast<unsigned char>(key[at++]);
    return value;
  };
  if (part.tag == KeyInteger || part.tag == KeyReal) part.bits = read(8);
  if (part.tag == KeyText || part.tag == KeyBlob) {
    const size_t size = size_t(read(4));
    part.bytes = key.substr(at, size);
    at += size;
  }
  return part;
}
} // namespace

int compareOrderParts(std::span<const KeyPart> a, std::span<const KeyPart> b, uint8_t order) {
  for (size_t column = 0; column < a.size() && column < b.size(); ++column) {
    const KeyPart& x = a[column];
    const KeyPart& y = b[column];
    const bool last = column + 1 == a.size() && column + 1 == b.size();
    if (x.tag == KeyUnknown || y.tag == KeyUnknown) return 2;
    // NULL before numbers, numbers before texts, texts before blobs.
    const auto rank = [](KeyValue tag) { return tag == KeyReal ? int(KeyInteger) : int(tag); };
    int c = rank(x.tag) < rank(y.tag) ? -1 : rank(x.tag) > rank(y.tag) ? 1 : 0;
    if (c == 0 && (x.tag == KeyInteger || x.tag == KeyReal)) {
      const auto asDouble = [](const KeyPart& p) {
        double d = 0;
        if (p.tag == KeyReal) std::memcpy(&d, &p.bits, sizeof d);
        return p.tag == KeyReal ? d : double(int64_t(p.bits));
      };
      if (x.tag == KeyInteger && y.tag == KeyInteger)
        c = int64_t(x.bits) < int64_t(y.bits) ? -1 : int64_t(x.bits) > int64_t(y.bits) ? 1 : 0;
      else
        c = asDouble(x) < asDouble(y) ? -1 : asDouble(x) > asDouble(y) ? 1 : 0;
    } else if (c == 0 && x.tag == KeyText && (last || (order == KeysAtEnds && column == 0))) {
      c = compareKeys(x.bytes, y.bytes);
    } else if (c == 0 && (x.tag == KeyText || x.tag == KeyBlob)) {
      c = x.bytes.compare(y.bytes);
    }
    if (c != 0) return c < 0 ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// The same of two keys kept as bytes.
int compareOrderKeys(std::string_view a, std::string_view b, uint8_t order) {
  std::vector<KeyPart> x, y;
  for (size_t at = 0; at < a.size();) x.push_back(keyPartAt(a, at));
  for (size_t at = 0; at < b.size();) y.push_back(keyPartAt(b, at));
  return compareOrderParts(x, y, order);
}

// The bytes appendKeyValue keeps of a row's value in `column`, added to a hash.
void addValue(KeyedHash::Stream& bytes, const ArrivingRow& row, size_t column) {
  const KeyPart part = partOf(row.types[column], row.values[column]);
  char head[9];
  bytes.add(head, partHead(part, head)).add(part.bytes);
}

} // namespace isam::detail
