#include "startup/data_file_replace.h"

#include "isam/isam.h"

#include <cstdio>

namespace zenfo {

namespace {

std::string diskName(const std::string& logical, const char* extension) {
  return isam::canonicalPath(logical) + extension;
}

bool moveOver(const std::string& source, const std::string& target, const char* extension) {
  return std::rename(diskName(source, extension).c_str(), diskName(target, extension).c_str()) == 0;
}

} // namespace

bool replaceDataFile(const std::string& source, const std::string& target) {
  if (!moveOver(source, target, ".ISF") || !moveOver(source, target, ".ISD")) return false;
  bool mapped = moveOver(source, target, ".ISM");
  if (!mapped) {
    int32_t zero = 0, count = 0;
    mapped = VTMakeMap(diskName(target, ".ISD"), zero, count) == 0;
  }
  // The renames are durable once the folder that holds them is on disk. One the disk does not
  // confirm may be undone by a power cut, which leaves the chart of before: the conversion is
  // then told as not made, and made again at the next choice of the company where it is needed.
  return isam::syncFolderOf(isam::canonicalPath(target)) && mapped;
}

} // namespace zenfo
