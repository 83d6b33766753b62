// Record templates: their text parsed, and records converted to the templates' types, encoded
// into the stored blob and decoded from it, with the SQL function that reads a stored value.
#include "isam/internal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace isam {

// An array field counts once per element and any field without an arrayCount counts once, so
// "$,A3%,#" gives 1 + 3 + 1 = 5. Records must hold exactly this many values.
size_t Template::valueCount() const {
  size_t n = 0;
  for (const auto& f : fields) n += f.arrayCount > 0 ? static_cast<size_t>(f.arrayCount) : 1;
  return n;
}

// Each field is an optional x with an index length, an optional A with an element count, then one
// type code, in that order: "x10$,A3%" is a text indexed over 10 characters and an array of three
// Int16. The fields gather in a local template, so `out` keeps its old value when the text is
// refused.
bool Template::parse(const std::string& text, Template& out) {
  if (text.size() > kLongestTemplate) return false;
  Template t;
  size_t i = 0;
  auto number = [&](int& value) {
    size_t start = i;
    // The loop stops as soon as v reaches 100000, so v never passes 999999 and cannot overflow a
    // long. Accepted numbers run from 1 to 99999; a missing number or a zero is refused.
    long v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && v < 100000) v = v * 10 + (text[i++] - '0');
    value = static_cast<int>(v);
    return i > start && v > 0 && v < 100000;
  };
  while (i < text.size()) {
    // Commas are skipped wherever a field could begin, so "$%" and "$,%" both parse to two fields.
    if (text[i] == ',') {
      ++i;
      continue;
    }
    FieldSpec f;
    if (text[i] == 'x' || text[i] == 'X') {
      ++i;
      if (!number(f.indexLength)) return false;
    }
    if (i < text.size() && text[i] == 'A') {
      ++i;
      if (!number(f.arrayCount)) return false;
    }
    // A prefix with no type code after it, such as "x10", ends here.
    if (i >= text.size()) return false;
    switch (text[i++]) {
      case '$': f.type = FieldType::Text; break;
      case '#': f.type = FieldType::Double; break;
      case '%': f.type = FieldType::Int16; break;
      case '&': f.type = FieldType::Int32; break;
      default: return false;
    }
    // An index over an array has no single value to index.
    if (f.indexLength > 0 && f.arrayCount > 0) return false;
    t.fields.push_back(f);
  }
  if (t.fields.empty()) return false;
  out = std::move(t);
  return true;
}

// to_chars ignores the locale and writes the shortest digits that read back to the same number, so
// a double 5.0 and an integer 5 both give "5". The buffer is longer than any such text, which is
// why no error is looked for.
std::string scalarText(const Scalar& v) {
  if (auto s = std::get_if<std::string>(&v)) return *s;
  char buf[64];
  std::to_chars_result res;
  if (auto d = std::get_if<double>(&v))
    res = std::to_chars(buf, buf + sizeof buf, *d);
  else if (auto i16 = std::get_if<int16_t>(&v))
    res = std::to_chars(buf, buf + sizeof buf, *i16);
  else
    res = std::to_chars(buf, buf + sizeof buf, std::get<int32_t>(v));
  return std::string(buf, res.ptr);
}

namespace detail {

namespace {

// Leading byte of every encoded record. Both readers, readSlots and RecordStream, refuse a record
// that begins with another value.
constexpr unsigned char kFormat = 1;

// Seven bits a byte, lowest first, with the high bit set on every byte but the last: 300 becomes
// 0xAC 0x02.
void putVarint(std::string& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7f) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

// Advances `p` past the bytes it reads, even when it fails. It gives up when the bytes run out or
// when a tenth byte still announces another.
bool getVarint(const unsigned char*& p, const unsigned char* end, uint64_t& v) {
  v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (p >= end) return false;
    const unsigned char b = *p++;
    v |= static_cast<uint64_t>(b & 0x7f) << shift;
    if (!(b & 0x80)) return true;
  }
  return false;
}

// Must agree with putVarint, since storedLength counts on it: 127 takes one byte, 128 takes two.
size_t varintLength(uint64_t v) {
  size_t bytes = 1;
  for (; v >= 0x80; v >>= 7) ++bytes;
  return bytes;
}

// The caller must have gathered at least sizeof(T) bytes. They are copied rather than cast because
// a string's bytes need not be aligned for T.
template <typename T> T readRaw(const std::string& bytes) {
  T v;
  std::memcpy(&v, bytes.data(), sizeof(T));
  return v;
}

// Writes the number in the machine's own byte order, which readRaw and readSlots take for granted
// when they copy it back.
template <typename T> void putRaw(std::string& out, T v) {
  char buf[sizeof(T)];
  std::memcpy(buf, &v, sizeof(T));
  out.append(buf, sizeof(T));
}

// Reads a stored record of `slotCount` values of these types, giving each to `use(i, v)`: a text
// as a string_view into the bytes, a number in its type. False when the bytes are not a format
// byte, that count and those values, exactly.
template <typename Use>
bool readSlots(const FieldType* slots, size_t slotCount, const void* data, size_t size, Use&& use) {
  auto p = static_cast<const unsigned char*>(data);
  const unsigned char* end = p + size;
  uint64_t count;
  // The size test comes first so that the format byte can be read at all: the shortest record is a
  // format byte and a one-byte count.
  if (end - p < 2 || *p++ != kFormat || !getVarint(p, end, count) || count != slotCount) return false;
  const auto number = [&](size_t i, auto v) {
    if (static_cast<size_t>(end - p) < sizeof v) return false;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    use(i, v);
    return true;
  };
  for (size_t i = 0; i < slotCount; ++i) {
    switch (slots[i]) {
      case FieldType::Text: {
        uint64_t n;
        // The length is compared with the bytes that remain before `p` moves, so a damaged length
        // cannot carry it past `end`.
        if (!getVarint(p, end, n) || n > static_cast<uint64_t>(end - p)) return false;
        use(i, std::string_view(reinterpret_cast<const char*>(p), n));
        p += n;
        break;
      }
      case FieldType::Double: if (!number(i, double{})) return false; break;
      case FieldType::Int16: if (!number(i, int16_t{})) return false; break;
      case FieldType::Int32: if (!number(i, int32_t{})) return false; break;
    }
  }
  // Bytes left over refuse the record too. By then `use` has already been given the values, so a
  // caller must not rely on what it collected when the answer is false.
  return p == end;
}

// Whether `v` is a whole number that T holds, put into `out` when it is.
template <typename T> bool wholeAs(double v, Scalar& out) {
  // NaN differs from its own floor and infinity fails the range test, so neither reaches the cast,
  // which is undefined for values T cannot hold. For int16_t, 32767 passes while 2.5 and 40000 are
  // refused.
  if (v != std::floor(v) || v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return false;
  out = static_cast<T>(v);
  return true;
}

// Type of each value slot of a record, arrays expanded.
template <typename F> void forEachSlot(const Template& tmpl, F&& f) {
  for (const auto& field : tmpl.fields) {
    const int n = field.arrayCount > 0 ? field.arrayCount : 1;
    for (int k = 0; k < n; ++k) f(field.type);
  }
}

// Text and numbers are never turned into each other. Numbers pass through a double, which holds
// every Int16 and Int32 exactly, so integers lose nothing on the way.
bool toType(const Scalar& in, FieldType type, Scalar& out) {
  if (type == FieldType::Text) {
    if (!std::holds_alternative<std::string>(in)) return false;
    out = in;
    return true;
  }
  double v;
  if (std::holds_alternative<double>(in))
    v = std::get<double>(in);
  else if (std::holds_alternative<int16_t>(in))
    v = std::get<int16_t>(in);
  else if (std::holds_alternative<int32_t>(in))
    v = std::get<int32_t>(in);
  else
    return false;
  switch (type) {
    case FieldType::Double: out = v; return true;
    case FieldType::Int16: return wholeAs<int16_t>(v, out);
    case FieldType::Int32: return wholeAs<int32_t>(v, out);
    default: return false;
  }
}

} // namespace

// Converts into a local record and replaces `out` only when every value fits, so a refused record
// leaves `out` as it was, and `in` and `out` may be the same object.
bool normaliseRecord(const Template& tmpl, const Record& in, Record& out) {
  if (in.size() != tmpl.valueCount()) return false;
  Record r(in.size());
  size_t i = 0;
  bool ok = true;
  forEachSlot(tmpl, [&](FieldType type) {
    if (ok && !toType(in[i], type, r[i])) ok = false;
    ++i;
  });
  if (!ok) return false;
  out = std::move(r);
  return true;
}

// The record must already have the template's types and count, as normaliseRecord leaves it:
// std::get throws on another type, and the index is not checked. For "$%", the values "ab" and 5
// take 7 bytes: format, count 2, length 2, two letters and a two-byte number.
std::string encodeRecord(const Template& tmpl, const Record& record) {
  std::string out;
  out.reserve(16 + record.size() * 8);
  out.push_back(static_cast<char>(kFormat));
  putVarint(out, record.size());
  size_t i = 0;
  forEachSlot(tmpl, [&](FieldType type) {
    const Scalar& v = record[i++];
    switch (type) {
      case FieldType::Text: {
        const auto& s = std::get<std::string>(v);
        putVarint(out, s.size());
        out += s;
        break;
      }
      case FieldType::Double: putRaw(out, std::get<double>(v)); break;
      case FieldType::Int16: putRaw(out, std::get<int16_t>(v)); break;
      case FieldType::Int32: putRaw(out, std::get<int32_t>(v)); break;
    }
  });
  return out;
}

std::vector<FieldType> slotTypes(const Template& tmpl) {
  std::vector<FieldType> out;
  out.reserve(tmpl.valueCount());
  forEachSlot(tmpl, [&](FieldType type) { out.push_back(type); });
  return out;
}

// Fields are numbered from 1, as firstSlotOf and indexValue expect: "$,x10$" gives {2}.
std::vector<int> indexedFields(const Template& tmpl) {
  std::vector<int> out;
  for (size_t f = 0; f < tmpl.fields.size(); ++f)
    if (tmpl.fields[f].indexLength > 0) out.push_back(int(f + 1));
  return out;
}

bool decodeSlots(const FieldType* slots, size_t slotCount, const void* data, size_t size, Record& out) {
  // Resizing keeps the values already there, so their strings can be reused from row to row. When
  // decoding fails, `out` may hold a mix of this row and the one before.
  out.resize(slotCount);
  return readSlots(slots, slotCount, data, size, [&out](size_t i, auto v) {
    // A text goes into the string the slot holds from the row before, keeping its storage.
    if constexpr (std::is_same_v<decltype(v), std::string_view>) {
      if (auto s = std::get_if<std::string>(&out[i])) s->assign(v);
      else out[i].emplace<std::string>(v);
    } else {
      out[i] = v;
    }
  });
}

bool decodeSlots(const std::vector<FieldType>& slots, const void* data, size_t size, Record& out) {
  return decodeSlots(slots.data(), slots.size(), data, size, out);
}

// The members are sized from slots_ because the parameter has been moved from by then. Wanted
// slots beyond the record are ignored, and slots not wanted keep a default value in record_.
// `keptBytes` limits texts alone; numbers are read whole.
RecordStream::RecordStream(std::vector<FieldType> slots, std::vector<size_t> wanted, size_t keptBytes)
    : slots_(std::move(slots)), wanted_(slots_.size(), false), kept_(keptBytes), record_(slots_.size()) {
  for (const size_t slot : wanted)
    if (slot < wanted_.size()) wanted_[slot] = true;
}

// The pieces may break the record anywhere, even inside a number or a length, because all progress
// lives in the members. After a failure the remaining bytes are ignored and finish answers false.
void RecordStream::take(const unsigned char* bytes, size_t size) {
  while (size > 0 && !failed_) {
    if (at_ == At::Text) {
      // A text's bytes in one go, kept as far as wanted.
      const size_t part = size_t(std::min<uint64_t>(left_, size));
      // left_ counts the whole text while bytes_ stops at kept_. With kept_ 10, a text of 25 bytes
      // arriving as 8 and 17 appends 8, then 2, while left_ goes 25, 17, 0. The cut is made by
      // bytes, not characters.
      if (wanted_[slot_] && bytes_.size() < kept_) bytes_.append(reinterpret_cast<const char*>(bytes), std::min(part, kept_ - bytes_.size()));
      bytes += part;
      size -= part;
      left_ -= part;
      if (left_ == 0) step(0); // the text is done: nothing consumed
      continue;
    }
    if (!step(*bytes)) failed_ = true;
    ++bytes;
    --size;
  }
}

// One byte of the record's framing (format, count, a text's length, a number's bytes); with
// At::Text, the end of a text.
bool RecordStream::step(unsigned char byte) {
  // Clears everything gathered for the slot before. The left_ set here serves numbers; a text's is
  // replaced once its length is read.
  const auto nextSlot = [&] {
    if (++slot_ == slots_.size()) {
      at_ = At::End;
      return;
    }
    const FieldType type = slots_[slot_];
    at_ = type == FieldType::Text ? At::Length : At::Number;
    left_ = type == FieldType::Double ? sizeof(double) : type == FieldType::Int16 ? sizeof(int16_t) : sizeof(int32_t);
    bytes_.clear();
    varint_ = 0;
    shift_ = 0;
  };
  // The first slot, as nextSlot begins every other.
  const auto firstSlot = [&] {
    // The increment in nextSlot wraps this round to slot 0.
    slot_ = size_t(-1);
    nextSlot();
  };
  // Answers 1 when the number is complete, 0 when it needs more bytes and -1 when it runs too
  // long. Callers turn 0 into success without changing state, so the next byte continues the same
  // number.
  const auto varint = [&](uint64_t& value) {
    if (shift_ >= 64) return -1;
    varint_ |= uint64_t(byte & 0x7f) << shift_;
    shift_ += 7;
    if (byte & 0x80) return 0;
    value = varint_;
    varint_ = 0;
    shift_ = 0;
    return 1;
  };
  uint64_t value = 0;
  switch (at_) {
    case At::Format:
      at_ = At::Count;
      return byte == kFormat;
    case At::Count: {
      const int done = varint(value);
      if (done <= 0) return done == 0;
      if (value != slots_.size()) return false;
      if (slots_.empty()) at_ = At::End;
      else firstSlot();
      return true;
    }
    case At::Length: {
      const int done = varint(value);
      if (done <= 0) return done == 0;
      left_ = value;
      at_ = At::Text;
      // An empty text has no byte to bring take into its text branch. If it is the record's last
      // value, the stream would never reach At::End unless it is closed here.
      if (value == 0) step(0);
      return true;
    }
    case At::Text:
      // The move leaves bytes_ in an unspecified state, which nextSlot then clears.
      if (wanted_[slot_]) record_[slot_].emplace<std::string>(std::move(bytes_));
      nextSlot();
      return true;
    case At::Number:
      bytes_ += char(byte);
      if (--left_ > 0) return true;
      if (wanted_[slot_]) {
        const FieldType type = slots_[slot_];
        if (type == FieldType::Double) record_[slot_] = readRaw<double>(bytes_);
        else if (type == FieldType::Int16) record_[slot_] = readRaw<int16_t>(bytes_);
        else record_[slot_] = readRaw<int32_t>(bytes_);
      }
      nextSlot();
      return true;
    case At::End:
      return false; // a byte past the record
  }
  return false;
}

// A record cut short has not reached At::End and is refused. Success moves record_ out, so the
// stream has nothing more to give afterwards.
bool RecordStream::finish(Record& out) {
  if (failed_ || at_ != At::End) return false;
  out = std::move(record_);
  return true;
}

// `wanted` must be ascending and without repeats, because one pass over the slots advances through
// it: {2, 2} finds slot 2 once, never matches again and answers false. So does a slot beyond the
// record. Numbers come out as scalarText writes them.
bool storedTexts(const FieldType* slots, size_t slotCount, const void* data, size_t size,
                 const std::vector<size_t>& wanted, std::vector<std::string>& out) {
  out.resize(wanted.size());
  size_t next = 0;
  const bool read = readSlots(slots, slotCount, data, size, [&](size_t i, auto v) {
    if (next == wanted.size() || wanted[next] != i) return;
    if constexpr (std::is_same_v<decltype(v), std::string_view>) out[next].assign(v);
    else out[next] = scalarText(v);
    ++next;
  });
  return read && next == wanted.size();
}

namespace {

constexpr const char* kStoredValueFunction = "isam_value";

// Reads back the codes slotTypeText writes, which are also those of Template::parse; the three
// must stay in step.
bool typeOfCode(char code, FieldType& out) {
  switch (code) {
    case '$': out = FieldType::Text; return true;
    case '#': out = FieldType::Double; return true;
    case '%': out = FieldType::Int16; return true;
    case '&': out = FieldType::Int32; return true;
    default: return false;
  }
}

// isam_value(record, types, slot): what storedValueSql names. It must give the same answer for
// the same arguments on every connection and in every version of the program: the engine's own
// indexes hold its results.
void storedValueFunction(sqlite3_context* context, int, sqlite3_value** argv) {
  // The text is fetched before its byte count, since fetching it may convert the value to UTF-8
  // and change the length.
  const auto types = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
  const size_t typeCount = static_cast<size_t>(sqlite3_value_bytes(argv[1]));
  const sqlite3_int64 slot = sqlite3_value_int64(argv[2]);
  std::vector<FieldType> slots(typeCount);
  for (size_t i = 0; i < typeCount; ++i)
    if (!types || !typeOfCode(types[i], slots[i])) return sqlite3_result_null(context);
  // Arguments that cannot be read give NULL rather than an error. A NULL type list counts as zero
  // slots and ends here.
  if (slot < 0 || static_cast<size_t>(slot) >= typeCount || sqlite3_value_type(argv[0]) != SQLITE_BLOB)
    return sqlite3_result_null(context);
  std::vector<std::string> value;
  if (!storedTexts(slots.data(), slots.size(), sqlite3_value_blob(argv[0]), static_cast<size_t>(sqlite3_value_bytes(argv[0])),
                   {static_cast<size_t>(slot)}, value))
    return sqlite3_result_null(context);
  // SQLITE_TRANSIENT makes SQLite copy the bytes, since `value` is gone when the function returns.
  sqlite3_result_text(context, value[0].data(), static_cast<int>(value[0].size()), SQLITE_TRANSIENT);
}

} // namespace

// A connection needs this before it runs SQL that names isam_value. SQLite accepts a function in
// an index only when it is registered as deterministic.
int registerEngineSql(sqlite3* db) {
  const int rc = registerCollation(db);
  if (rc != SQLITE_OK) return rc;
  return sqlite3_create_function_v2(db, kStoredValueFunction, 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                    nullptr, storedValueFunction, nullptr, nullptr, nullptr);
}

// The record is read from a column named d. `types` goes between the quotes unescaped, so it must
// be text from slotTypeText, whose codes contain no quote. SQLite matches an expression index by
// its expression, so queries and indexes should both take it from here: slot 1 of "$%" gives
// isam_value(d, '$%', 1).
std::string storedValueSql(const std::string& types, size_t slot) {
  return std::string(kStoredValueFunction) + "(d, '" + types + "', " + std::to_string(slot) + ")";
}

// Writes one code per slot with arrays already spread out, so "A3%" becomes "%%%".
std::string slotTypeText(const std::vector<FieldType>& slots) {
  std::string out;
  out.reserve(slots.size());
  for (FieldType t : slots) switch (t) {
      case FieldType::Text: out += '$'; break;
      case FieldType::Double: out += '#'; break;
      case FieldType::Int16: out += '%'; break;
      case FieldType::Int32: out += '&'; break;
    }
  return out;
}

bool decodeRecord(const Template& tmpl, const void* data, size_t size, Record& out) {
  // A single find decodes one record: its slot list is made on the stack.
  std::array<FieldType, 256> onStack;
  std::vector<FieldType> onHeap;
  const FieldType* slots = onStack.data();
  const size_t count = tmpl.valueCount();
  // Up to 256 slots fit on the stack, and only the first `count` entries are filled and read.
  if (count <= onStack.size()) {
    size_t i = 0;
    forEachSlot(tmpl, [&](FieldType type) { onStack[i++] = type; });
  } else {
    onHeap = slotTypes(tmpl);
    slots = onHeap.data();
  }
  // Decoding into a local record leaves `out` untouched when the bytes are refused.
  Record r;
  if (!decodeSlots(slots, count, data, size, r)) return false;
  out = std::move(r);
  return true;
}

// Counts the bytes that are not continuation bytes (10xxxxxx), so "é", two bytes long, counts as
// one. The text is not checked for being valid UTF-8.
size_t utf8Length(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Stops at the first byte of the character after the n-th, so the n-th keeps all its bytes: two
// characters of "aéb" are three bytes. With n 0 the result is empty for valid text.
std::string utf8Prefix(std::string_view text, int n) {
  size_t i = 0;
  int count = 0;
  while (i < text.size()) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (count == n) break;
      ++count;
    }
    ++i;
  }
  return std::string(text.substr(0, i));
}

// Adds up the slots of the fields before this one, counted from 1: in "$,A3%,#" field 3 begins at
// slot 1 + 3 = 4.
size_t firstSlotOf(const Template& tmpl, int field) {
  size_t slot = 0;
  for (int f = 1; f < field; ++f) {
    const auto& spec = tmpl.fields[static_cast<size_t>(f - 1)];
    slot += spec.arrayCount > 0 ? static_cast<size_t>(spec.arrayCount) : 1;
  }
  return slot;
}

// Meant for a field with an index length; parse refuses one on an array, so the field's first slot
// is its whole value. Numbers are cut as text too: 12345 under "x3&" gives "123".
std::string indexValue(const Template& tmpl, const Record& record, int field) {
  const auto& spec = tmpl.fields[static_cast<size_t>(field - 1)];
  const std::string text = scalarText(record[firstSlotOf(tmpl, field)]);
  return utf8Prefix(text, spec.indexLength);
}

} // namespace detail

// Must follow encodeRecord's layout. Numbers are sized by the type they hold now, so the result
// matches the encoded size when the record has been normalised: an int32_t meant for an Int16
// field would count 4 bytes instead of 2.
size_t storedLength(const Record& record) {
  size_t bytes = 1 + detail::varintLength(record.size());
  for (const Scalar& value : record) {
    if (const auto* text = std::get_if<std::string>(&value))
      bytes += detail::varintLength(text->size()) + text->size();
    else
      bytes += std::visit([](const auto& number) { return sizeof(number); }, value);
  }
  return bytes;
}

} // namespace isam
