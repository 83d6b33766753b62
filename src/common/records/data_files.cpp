#include "common/records/data_files.h"

#include "common/file_set.h"
#include "common/records/table.h"
#include "isam/isam.h"

#include <utility>

namespace zenfo::datafiles {

int16_t create(const DataFileInfo& file, const QString& name) {
  return VmxCreate(name.toStdString(), file.keyLength, 0, 0, 0, std::string(file.templateText)).code();
}

int16_t createLike(int32_t like, const QString& name) {
  std::string templateText;
  int keyLength = 0;
  if (!isam::fileLayout(like, templateText, keyLength)) return isam::BadHandle;
  return VmxCreate(name.toStdString(), keyLength, 0, 0, 0, templateText).code();
}

int16_t open(const QString& name, int32_t& handle) {
  if (const int16_t fault = records::openFault(name)) {
    handle = 0;
    return fault;
  }
  int32_t opened = 0;
  const int16_t status = VmxOpen(name.toStdString(), 0, 3, opened, dataFilePassword()).code();
  handle = status == isam::Ok ? opened : 0;
  return status;
}

bool opens(const QString& name) {
  int32_t handle = 0;
  return open(name, handle) == isam::Ok && close(handle) == isam::Ok;
}

int16_t close(int32_t& handle) {
  if (handle == 0) return isam::Ok;
  const int16_t status = VmxClose(handle).code();
  handle = 0;
  return status;
}

void closeWhenFree(int32_t& handle) {
  if (handle != 0) isam::closeWhenFree(std::exchange(handle, 0));
}

int16_t seed(int32_t handle, const SeedRecord& record) {
  return VmxPut(handle, record.key, record.values, record.mode).code();
}

int16_t kill(const QString& name) { return VmxKill(name.toStdString()).code(); }

int16_t copyRecords(int32_t source, int32_t target) {
  // The source's own transaction keeps other writers out while it is read.
  if (int16_t st = isam::beginTransaction(source).code()) return st;
  if (int16_t st = isam::beginTransaction(target).code()) return isam::firstFailure(st, isam::rollbackTransaction(source)).code();
  isam::Record values;
  std::string indexValue, key;
  int16_t st = VmxBOF(source, 0).code();
  while (st == 0 && (st = VmxGet(source, 0, isam::Next, {}, indexValue, key, values).code()) == 0)
    st = VmxPut(target, key, values, isam::InsertOnly).code();
  if (st == isam::NotFound) st = 0;
  st = st == 0 ? isam::commitTransaction(target).code() : isam::firstFailure(st, isam::rollbackTransaction(target)).code();
  return isam::firstFailure(st, isam::rollbackTransaction(source)).code();
}

} // namespace zenfo::datafiles
