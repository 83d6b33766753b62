// The syncs past a commit point, asked again when the disk refuses them, and the folders whose
// removed super-journal the disk has not confirmed yet: what makes "made" hold after a power cut.
#include "isam/internal.h"

#include <cerrno>
#include <mutex>
#include <set>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace isam::detail {

namespace {

// Folders where a unit's super-journal was removed (its commit point) and the disk never
// confirmed it: until it does, a power cut may bring the super-journal back and every member whose
// journal still names it is rolled back, so no journal of the folder is emptied (that member would
// keep its part alone). Each emptying asks the folder's sync once more.
std::mutex owingMutex;
std::set<std::string> foldersOwingSync;

} // namespace

int syncFolderAskingAgain(const std::string& path) {
  const std::string folder = folderOf(path);
  int error = 0;
  for (int attempt = 0; attempt <= kCommitSyncRetries; ++attempt) {
    // The seam's disk refuses the folder's sync however often it is asked.
    if ((error = injectedDiskFault(DiskCall::Sync, folder))) return error;
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (error == 0) return 0;
  }
  return error;
}

void owesFolderSync(const std::string& path) {
  std::lock_guard<std::mutex> lock(owingMutex);
  foldersOwingSync.insert(folderOf(path));
}

bool folderSyncStillOwed(const std::string& isf) {
  std::lock_guard<std::mutex> lock(owingMutex);
  const auto owed = foldersOwingSync.find(folderOf(isf));
  if (owed == foldersOwingSync.end()) return false;
  if (const int error = syncFolderAskingAgain(isf)) {
    errno = error;
    return true;
  }
  foldersOwingSync.erase(owed);
  return false;
}

} // namespace isam::detail
