#include "support/data_seeding.h"

namespace zenfo::test {

void openFileInto(const DataFileRef& file, int32_t& handle) {
  ASSERT_EQ(datafiles::open(file.name, handle), 0) << file.name.toStdString();
}

void createFileWithRecords(const DataFileRef& file, const SeedRows& rows) {
  const DataFileInfo* info = findDataFile(file.prefix);
  ASSERT_NE(info, nullptr) << file.prefix;
  ASSERT_EQ(datafiles::create(*info, file.name), 0) << file.name.toStdString();
  int32_t handle = 0;
  ASSERT_EQ(datafiles::open(file.name, handle), 0) << file.name.toStdString();
  for (const auto& [key, values] : rows) {
    const int16_t status = VmxPut(handle, key, values, isam::InsertOnly);
    if (status != 0) {
      datafiles::close(handle);
      FAIL() << file.name.toStdString() << ' ' << key << ": status " << status;
    }
  }
  datafiles::close(handle);
}

void putValues(const DataFileRef& file, const std::string& key, const isam::Record& values, isam::PutMode mode) {
  int32_t handle = 0;
  ASSERT_EQ(datafiles::open(file.name, handle), 0) << file.name.toStdString();
  const int16_t status = VmxPut(handle, key, values, mode);
  datafiles::close(handle);
  ASSERT_EQ(status, 0) << file.name.toStdString() << ' ' << key;
}

void deleteRecord(const DataFileRef& file, const std::string& key) {
  int32_t handle = 0;
  ASSERT_EQ(datafiles::open(file.name, handle), 0) << file.name.toStdString();
  const int16_t status = VmxDelete(handle, key);
  datafiles::close(handle);
  ASSERT_EQ(status, 0) << file.name.toStdString() << ' ' << key;
}

std::optional<int32_t> counterValue(const std::string& name) {
  const Read<CounterRecord> read = counterTable().find(name);
  return read ? std::optional<int32_t>(read.record.CounterValue) : std::nullopt;
}

void setCounterValue(const std::string& name, int32_t value) {
  CounterRecord counter;
  counter.CounterValue = value;
  ASSERT_EQ(counterTable().put(name, counter, isam::InsertOrReplace), 0) << name;
}

} // namespace zenfo::test
