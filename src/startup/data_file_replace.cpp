#include "startup/data_file_replace.h"

#include "isam/isam.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace zenfo {

namespace {

std::string diskName(const std::string& logical, const char* extension) {
  return isam::canonicalPath(logical) + extension;
}

bool moveOver(const std::string& source, const std::string& target, const char* extension) {
  return std::rename(diskName(source, extension).c_str(), diskName(target, extension).c_str()) == 0;
}

// The renames are durable once the folder that holds them is on disk.
void syncFolderOf(const std::string& logical) {
  const std::string path = isam::canonicalPath(logical);
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

} // namespace

bool replaceDataFile(const std::string& source, const std::string& target) {
  if (!moveOver(source, target, ".ISF") || !moveOver(source, target, ".ISD")) {
    syncFolderOf(target);
    return false;
  }
  bool mapped = moveOver(source, target, ".ISM");
  if (!mapped) {
    int32_t zero = 0, count = 0;
    mapped = VTMakeMap(diskName(target, ".ISD"), zero, count) == 0;
  }
  syncFolderOf(target);
  return mapped;
}

} // namespace zenfo
