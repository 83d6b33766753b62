// The names of the engine's journals on disk, and what a unit's super-journal lists: pure readings
// of names and of the lists SQLite writes, apart from the shim that opens the files.
#include "isam/internal.h"

#include "isam/disk_headers.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>

namespace isam::detail {

namespace {

// Both are matched case-sensitively, so a name ending in ".isd-journal" does not count as a
// journal.
constexpr const char kJournalSuffix[] = ".ISD-journal";
constexpr const char kSuperSuffix[] = ".ISD-mj";

// The suffix SQLite gives a super-journal after "-mj": six upper-case hex digits, a 9 and two more.
bool isSuperSuffix(const char* suffix) {
  // The length is tested first, which keeps the read of suffix[6] inside the string.
  if (std::strlen(suffix) != 9 || suffix[6] != '9') return false;
  return std::all_of(suffix, suffix + 9, [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

} // namespace

// `n` must be the length of `name`. The test n >= s comes first, or a name shorter than the suffix
// would be compared from before its start.
bool endsWith(const char* name, size_t n, const char* suffix) {
  const size_t s = std::strlen(suffix);
  return n >= s && std::memcmp(name + n - s, suffix, s) == 0;
}

// Turns the name SQLite uses into the one on disk: "d/A.ISD-journal" gives "d/A.ISF", and
// "d/A.ISD-mj01234F9AB" gives "d/A.ISU-01234F9AB". A null or any other name gives an empty string,
// which callers take as neither kind.
std::string mapName(const char* name) {
  if (!name) return {};
  const size_t n = std::strlen(name);
  if (endsWith(name, n, kJournalSuffix)) return std::string(name, n - (sizeof(kJournalSuffix) - 1)) + ".ISF";
  constexpr size_t kSuperLength = sizeof(kSuperSuffix) - 1 + 9;
  // The super-journal's ending is 7 + 9 = 16 characters. Requiring more than 16 leaves a character
  // before it to look at, and that one may not be '/', so a bare ending with no file name in front
  // is not mapped.
  if (n > kSuperLength && std::memcmp(name + n - kSuperLength, kSuperSuffix, sizeof(kSuperSuffix) - 1) == 0 &&
      isSuperSuffix(name + n - 9) && name[n - kSuperLength - 1] != '/')
    return std::string(name, n - kSuperLength) + ".ISU-" + (name + n - 9);
  return {};
}

bool isSuperJournal(const std::string& mapped) { return mapped.find(".ISU-") != std::string::npos; }

bool noListOfAUnit(int error) { return error == EFBIG || error == kNotAPlainFile; }

// An empty result can mean an empty list or a failure, so callers must look at `error`, which is 0
// after a good read.
std::vector<std::string> superJournalMembers(const std::string& super, int& error) {
  const ReadOnlyFd file(super);
  // The size is judged before the buffer is made, so an oversized file never costs its length in
  // memory.
  if (file.fd >= 0 && file.size > kLongestSuperJournal) {
    error = EFBIG;
    return {};
  }
  std::string content(size_t(file.size), '\0');
  error = file.fd < 0 ? file.error : file.reader()(content.data(), int(content.size()), 0) ? 0 : EIO;
  std::vector<std::string> out;
  // Names end in a zero byte: "a\0b\0" gives "a" from 0 to 1, then "b" from 2 to 3, and stops at
  // 4. The min lets a last name without its zero run to the end of the content.
  for (size_t start = 0; !error && start < content.size();) {
    const size_t end = std::min(content.find('\0', start), content.size());
    if (end > start) out.push_back(content.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Only file names are compared, so a list still matches when its recorded folders differ from the
// present one.
bool listsJournal(const std::string& super, const std::string& isf, int& error) {
  const std::vector<std::string> members = superJournalMembers(super, error);
  return std::any_of(members.begin(), members.end(), [&](const std::string& m) {
    const std::string member = mapName(m.c_str());
    return !member.empty() && !isSuperJournal(member) && fileNameOf(member) == fileNameOf(isf);
  });
}

// Entries are appended to `folder` as it stands, so it must be empty or end in '/'. `error` is
// written only when the folder cannot be opened, so the caller sets it to 0 beforehand.
std::vector<std::string> filesIn(const std::string& folder, bool (*wanted)(const char* name), int* error) {
  std::vector<std::string> found;
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d && error) *error = errno;
  for (const dirent* e; d && (e = ::readdir(d));)
    if (wanted(e->d_name)) found.push_back(folder + e->d_name);
  if (d) ::closedir(d);
  return found;
}

std::vector<std::string> superJournalsIn(const std::string& folder, int* error) {
  return filesIn(folder, [](const char* name) { return std::strstr(name, ".ISU-") != nullptr; }, error);
}


// SQLITE_IOERR_DATA means that every candidate was ruled out, SQLITE_IOERR_READ that something
// could not be read, with the reason in errno. One list naming the journal settles it, even after
// an unreadable one.
int unitAgrees(const std::string& isf, const HotJournal& j) {
  const std::string folder = folderOf(isf), named = mapName(j.superJournal.c_str());
  if (!j.nameCut && !isSuperJournal(named)) return SQLITE_OK;
  int unread = 0, error = 0;
  const std::vector<std::string> supers =
      j.nameCut ? superJournalsIn(folder, &unread) : std::vector<std::string>{folder + fileNameOf(named)};
  for (const std::string& super : supers) {
    // The one a whole record names gone, the unit is over: SQLite deletes it once every member is.
    if (listsJournal(super, isf, error) || (error == ENOENT && !j.nameCut)) return SQLITE_OK;
    // One that is no list at all is no list of this journal's unit: it tells no more than another.
    if (error && error != ENOENT && !noListOfAUnit(error)) unread = error;
  }
  errno = unread;
  return unread ? SQLITE_IOERR_READ : SQLITE_IOERR_DATA;
}

// Doubt counts as cut short: a journal that exists but cannot be read gives true. A missing or
// empty one, or one whose first byte is zero, gives false.
bool nameCutShort(const std::string& isf) {
  const ReadOnlyFd journal(isf);
  char first = 0;
  if (journal.fd < 0) return journal.error != ENOENT;
  if (journal.size == 0 || !journal.reader()(&first, 1, 0)) return journal.size > 0;
  return first != 0 && !superJournalNameAtEnd(journal.reader(), journal.size);
}

// An unreadable list gives true, as members may still be waiting; one that is gone or is no list
// gives false.
bool memberStillToPlayBack(const std::string& super) {
  int error = 0;
  const std::vector<std::string> members = superJournalMembers(super, error);
  if (error) return error != ENOENT && !noListOfAUnit(error);
  return std::any_of(members.begin(), members.end(), [&](const std::string& member) {
    const std::string mapped = mapName(member.c_str());
    return !mapped.empty() && !isSuperJournal(mapped) && nameCutShort(folderOf(super) + fileNameOf(mapped));
  });
}

} // namespace isam::detail
