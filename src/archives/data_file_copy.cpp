#include "archives/data_file_copy.h"

#include "common/file_set.h"
#include "isam/isam.h"

namespace zenfo {

namespace {

int16_t copyRecords(int32_t source, int32_t target) {
  // The source's own transaction keeps other writers out while it is read.
  if (int16_t st = isam::beginTransaction(source)) return st;
  if (int16_t st = isam::beginTransaction(target)) {
    isam::rollbackTransaction(source);
    return st;
  }
  isam::Record values;
  std::string key2, key3;
  int16_t st = VmxBOF(source, 0);
  while (st == 0 && (st = VmxGet(source, 0, isam::Next, {}, key2, key3, values)) == 0)
    st = VmxPut(target, key3, values, isam::InsertOnly);
  if (st == isam::NotFound) st = 0;
  if (st == 0) {
    st = isam::commitTransaction(target);
  } else {
    isam::rollbackTransaction(target);
  }
  isam::rollbackTransaction(source);
  return st;
}

} // namespace

int16_t copyDataFile(const std::string& from, const std::string& to) {
  int32_t source = 0;
  if (int16_t st = VmxOpen(from, 0, 3, source, dataFilePassword())) return st;
  std::string templateText;
  int keyLength = 0;
  isam::fileLayout(source, templateText, keyLength);
  int16_t st = VmxCreate(to, keyLength, 0, 0, 0, templateText);
  if (st != 0) {
    VmxClose(source);
    return st;
  }
  int32_t target = 0;
  st = VmxOpen(to, 0, 3, target, dataFilePassword());
  if (st == 0) {
    st = copyRecords(source, target);
    const int16_t closed = VmxClose(target);
    if (st == 0) st = closed;
  }
  VmxClose(source);
  if (st != 0) VmxKill(to);
  return st;
}

} // namespace zenfo
