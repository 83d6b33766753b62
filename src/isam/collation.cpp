// The engine's one order of keys and index values: digits after optional blanks as numbers,
// before every other text, compared byte-wise; registered on every connection as a collation.
#include "isam/internal.h"

#include <cstring>

namespace isam {

namespace {

// Where the digits of a number key start (after its blanks), or npos when the key is no number:
// one plain pass, for it runs on every comparison that is not settled by the first bytes.
size_t digitsStart(std::string_view key) {
  size_t first = 0;
  while (first < key.size() && key[first] == ' ') ++first;
  if (first == key.size()) return std::string_view::npos;
  for (size_t i = first; i < key.size(); ++i)
    if (unsigned(static_cast<unsigned char>(key[i]) - '0') > 9) return std::string_view::npos;
  return first;
}

} // namespace

bool isNumberKey(std::string_view key) { return digitsStart(key) != std::string_view::npos; }

} // namespace isam

namespace isam::detail {

namespace {

// Whether a key is a number (isNumberKey), its digits without leading zeros through `digits`.
bool numericPart(std::string_view s, std::string_view& digits) {
  size_t i = digitsStart(s);
  if (i == std::string_view::npos) return false;
  while (i + 1 < s.size() && s[i] == '0') ++i;
  digits = s.substr(i);
  return true;
}

int bytewise(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
  if (c != 0) return c < 0 ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int collate(void*, int na, const void* pa, int nb, const void* pb) {
  return compareKeys(std::string_view(static_cast<const char*>(pa), static_cast<size_t>(na)),
                     std::string_view(static_cast<const char*>(pb), static_cast<size_t>(nb)));
}

} // namespace

int compareKeys(std::string_view a, std::string_view b) {
  // The usual keys are numbers written to one width ("00017"): of two such texts of one length,
  // the byte order is the order of their values, and equal values are equal texts. One pass
  // settles them; every seek in a file makes a dozen or more of these comparisons.
  if (a.size() == b.size()) {
    bool digits = true;
    int first = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
      digits = digits && unsigned(ca - '0') <= 9 && unsigned(cb - '0') <= 9;
      if (!digits) break;
      if (first == 0 && ca != cb) first = ca < cb ? -1 : 1;
    }
    if (digits) return first;
  }
  // A text that starts with neither a blank nor a digit is no number: two of them compare
  // byte-wise without looking further.
  const auto plainText = [](std::string_view s) {
    return !s.empty() && s[0] != ' ' && unsigned(static_cast<unsigned char>(s[0]) - '0') > 9;
  };
  if (plainText(a) && plainText(b)) return bytewise(a, b);
  std::string_view da, db;
  const bool na = numericPart(a, da);
  const bool nb = numericPart(b, db);
  if (na != nb) return na ? -1 : 1;
  if (na) {
    if (da.size() != db.size()) return da.size() < db.size() ? -1 : 1;
    const int c = bytewise(da, db);
    if (c != 0) return c;
    // Equal numbers written differently (" 9", "09") stay distinct keys, in byte order.
  }
  return bytewise(a, b);
}

int registerCollation(sqlite3* db) {
  return sqlite3_create_collation_v2(db, "ZK", SQLITE_UTF8, nullptr, collate, nullptr);
}

} // namespace isam::detail
