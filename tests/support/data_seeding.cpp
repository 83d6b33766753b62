/*
 * Writes, deletes and reads records in the tests' data files, mostly through a handle opened by
 * file name for the one call. Where a record call can fail, its status is kept until the handle is
 * closed and asserted only then, because a failed ASSERT returns at once and would leave the file
 * open. The counter functions differ: they use the table of the working context and open no handle
 * of their own.
 */
#include "support/data_seeding.h"

#include "common/records/new_company_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zenfo::test {

namespace {

// Where the build laid the year out: beside the test programs, which live in the build folder.
QDir laidOutCompanyYear() {
  // Resolves the link to the running program and keeps only its folder, so the result does not
  // depend on the working directory. Company AA and year 2016 lead to
  // "seeded_installations/AA-2016" under it.
  const QString programs = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
  return QDir(programs + QStringLiteral("/seeded_installations/") + CompanyCode + u'-' + WorkYear);
}

} // namespace

void seedNewCompanyYear() {
  const QDir from = laidOutCompanyYear();
  const QStringList names = from.entryList(QDir::Files);
  // A folder that does not exist lists no names, so a year that was not laid out is created here,
  // as is any year when a data-file password is set.
  if (names.isEmpty() || !dataFilePassword().empty()) {
    FileSetFailure failure;
    ASSERT_TRUE(createFileSet(DataPath, WorkYear, CompanyCode, newCompanyFileSet(), &failure)) << failure.status;
    return;
  }
  // QFile::copy does not overwrite, so the data directory must not yet hold a file of the same
  // name.
  for (const QString& name : names)
    ASSERT_TRUE(QFile::copy(from.filePath(name), DataPath + name)) << name.toStdString();
}

void openFileInto(const DataFileRef& file, int32_t& handle) {
  ASSERT_EQ(datafiles::open(file.name, handle), 0) << file.name.toStdString();
}

void createFileWithRecords(const DataFileRef& file, const SeedRows& rows) {
  const DataFileInfo* info = findDataFile(file.prefix);
  ASSERT_NE(info, nullptr) << file.prefix;
  ASSERT_EQ(datafiles::create(*info, file.name), 0) << file.name.toStdString();
  int32_t handle = 0;
  ASSERT_EQ(datafiles::open(file.name, handle), 0) << file.name.toStdString();
  // The rows are put one by one with no unit around them, unlike in putValueRows, and the first
  // refused row ends the call.
  for (const auto& [key, values] : rows) {
    const isam::Status status = VmxPut(handle, key, values, isam::InsertOnly);
    if (status != 0) {
      EXPECT_EQ(datafiles::close(handle), 0);
      FAIL() << file.name.toStdString() << ' ' << key << ": status " << status;
    }
  }
  EXPECT_EQ(datafiles::close(handle), 0);
}

void putValueRows(const DataFileRef& file, const SeedRows& rows, isam::PutMode mode) {
  int32_t handle = 0;
  ASSERT_EQ(datafiles::open(file.name, handle), 0) << file.name.toStdString();
  std::string failed;
  isam::Status status = isam::beginUnit({handle});
  if (status == 0) {
    // With rows a, b and c and b refused, c is not tried, the unit is abandoned and the message
    // names b. When beginUnit or commitUnit fails instead, no key is named.
    for (auto row = rows.begin(); status == 0 && row != rows.end(); ++row)
      if ((status = VmxPut(handle, row->first, row->second, mode)) != 0) failed = row->first;
    if (status == 0)
      status = isam::commitUnit();
    else
      isam::abandonUnit();
  }
  EXPECT_EQ(datafiles::close(handle), 0);
  ASSERT_EQ(status, 0) << file.name.toStdString() << ' ' << failed;
}

void putValues(const DataFileRef& file, const std::string& key, const isam::Record& values, isam::PutMode mode) {
  int32_t handle = 0;
  ASSERT_EQ(datafiles::open(file.name, handle), 0) << file.name.toStdString();
  const isam::Status status = VmxPut(handle, key, values, mode);
  EXPECT_EQ(datafiles::close(handle), 0);
  ASSERT_EQ(status, 0) << file.name.toStdString() << ' ' << key;
}

void deleteRecord(const DataFileRef& file, const std::string& key) {
  int32_t handle = 0;
  ASSERT_EQ(datafiles::open(file.name, handle), 0) << file.name.toStdString();
  const isam::Status status = VmxDelete(handle, key);
  EXPECT_EQ(datafiles::close(handle), 0);
  ASSERT_EQ(status, 0) << file.name.toStdString() << ' ' << key;
}

void removeFile(const DataFileRef& file) { ASSERT_EQ(datafiles::kill(file.name), 0) << file.name.toStdString(); }

SeedRows readValueRows(const QString& name) {
  SeedRows out;
  int32_t handle = 0;
  if (datafiles::open(name, handle) != 0) return out;
  isam::Record values;
  std::string indexValue, key;
  while (VmxGet(handle, 0, isam::Next, {}, indexValue, key, values) == 0) out.emplace_back(key, values);
  EXPECT_EQ(datafiles::close(handle), 0);
  return out;
}

std::optional<std::string> storedLayout(const QString& name) {
  int32_t handle = 0;
  if (datafiles::open(name, handle) != 0) return std::nullopt;
  std::string layout;
  int keyLength = 0;
  const bool read = isam::fileLayout(handle, layout, keyLength);
  EXPECT_EQ(datafiles::close(handle), 0);
  // An unreadable layout gives nullopt too, so callers cannot tell it from a file that does not
  // open.
  return read ? std::optional(layout) : std::nullopt;
}

std::optional<int32_t> counterValue(const std::string& name) {
  const Read<CounterRecord> read = counterTable().find(name);
  // A stored zero comes back as 0, distinct from the nullopt of a missing counter.
  return read ? std::optional<int32_t>(read.record().CounterValue) : std::nullopt;
}

void setCounterValue(const std::string& name, int32_t value) {
  CounterRecord counter;
  counter.CounterValue = value;
  ASSERT_EQ(counterTable().put(name, counter, isam::InsertOrReplace), 0) << name;
}

} // namespace zenfo::test
