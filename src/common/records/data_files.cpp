/*
 * Wraps the engine's file calls so that callers pass QString names and get an isam::Status back. A
 * handle of 0 stands for no file: open stores it on failure, close and closeWhenFree put it back.
 * Creating hands out no handle, so a new file has to be opened before it can be seeded or copied
 * into.
 */
#include "common/records/data_files.h"

#include "common/file_set.h"
#include "common/records/table.h"
#include "isam/isam.h"

#include <utility>

namespace zenfo::datafiles {

isam::Status create(const DataFileInfo& file, const QString& name) {
  return VmxCreate(name.toStdString(), file.keyLength, 0, 0, 0, std::string(file.templateText));
}

isam::Status createLike(int32_t like, const QString& name) {
  std::string templateText;
  int keyLength = 0;
  if (!isam::fileLayout(like, templateText, keyLength)) return isam::BadHandle;
  return VmxCreate(name.toStdString(), keyLength, 0, 0, 0, templateText);
}

isam::Status open(const QString& name, int32_t& handle) {
  if (const isam::Status fault = records::openFault(name)) {
    handle = 0;
    return fault;
  }
  int32_t opened = 0;
  const isam::Status status = VmxOpen(name.toStdString(), 0, 3, opened, dataFilePassword());
  handle = status == isam::Ok ? opened : 0;
  return status;
}

bool opens(const QString& name) {
  int32_t handle = 0;
  // A file that opened but failed to close counts as not opening.
  return open(name, handle) == isam::Ok && close(handle) == isam::Ok;
}

isam::Status close(int32_t& handle) {
  if (handle == 0) return isam::Ok;
  const isam::Status status = VmxClose(handle);
  // Cleared even when the close failed, so the same handle is not closed twice.
  handle = 0;
  return status;
}

void closeWhenFree(int32_t& handle) {
  if (handle != 0) isam::closeWhenFree(std::exchange(handle, 0));
}

isam::Status seed(int32_t handle, const SeedRecord& record) {
  return VmxPut(handle, record.key, record.values, record.mode);
}

isam::Status kill(const QString& name) { return VmxKill(name.toStdString()); }

isam::Status copyRecords(int32_t source, int32_t target) {
  // The source's own transaction keeps other writers out while it is read.
  if (const isam::Status st = isam::beginTransaction(source)) return st;
  // The source's transaction has already begun, so it must be ended here too.
  if (const isam::Status st = isam::beginTransaction(target)) return isam::firstFailure(st, isam::rollbackTransaction(source));
  isam::Record values;
  std::string indexValue, key;
  isam::Status st = VmxBOF(source, 0);
  // A failed read skips the write; a failed write, such as a duplicate key, ends the loop at its
  // next test.
  while (st == isam::Ok && (st = VmxGet(source, 0, isam::Next, {}, indexValue, key, values)) == isam::Ok)
    st = VmxPut(target, key, values, isam::InsertOnly);
  // NotFound is how the walk ends, after the last record or at once in an empty source.
  if (st == isam::NotFound) st = isam::Ok;
  st = st == isam::Ok ? isam::commitTransaction(target) : isam::firstFailure(st, isam::rollbackTransaction(target));
  // The source was only read, so its transaction is rolled back after a successful copy too.
  return isam::firstFailure(st, isam::rollbackTransaction(source));
}

} // namespace zenfo::datafiles
