#include "common/records/data_files.h"

#include "common/file_set.h"
#include "isam/isam.h"

namespace zenfo::datafiles {

int16_t create(const DataFileInfo& file, const QString& name) {
  return VmxCreate(name.toStdString(), file.keyLength, 0, 0, 0, std::string(file.templateText));
}

int16_t open(const QString& name, int32_t& handle) {
  int32_t opened = 0;
  const int16_t status = VmxOpen(name.toStdString(), 0, 3, opened, dataFilePassword());
  handle = status == isam::Ok ? opened : 0;
  return status;
}

bool opens(const QString& name) {
  int32_t handle = 0;
  if (open(name, handle) != isam::Ok) return false;
  close(handle);
  return true;
}

int16_t close(int32_t& handle) {
  if (handle == 0) return isam::Ok;
  const int16_t status = VmxClose(handle);
  handle = 0;
  return status;
}

int16_t seed(int32_t handle, const SeedRecord& record) {
  return VmxPut(handle, record.key, record.values, record.mode);
}

int16_t kill(const QString& name) { return VmxKill(name.toStdString()); }

} // namespace zenfo::datafiles
