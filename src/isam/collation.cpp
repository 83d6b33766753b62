#include "isam/internal.h"

#include <cstring>

namespace isam::detail {

namespace {

// A key is a number when, after optional leading blanks, it is all digits (at least one).
// Returns the digits without leading zeros through `digits`.
bool numericPart(std::string_view s, std::string_view& digits) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  if (i == s.size()) return false;
  for (size_t j = i; j < s.size(); ++j)
    if (s[j] < '0' || s[j] > '9') return false;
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
