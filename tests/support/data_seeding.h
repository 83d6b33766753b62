// Records put straight into the data files and read back, as another window, workstation or an
// earlier year would have left them. A file is named by its prefix (the company-year in use's
// file, or the global one, as dataFileName names it) or, for another year or company, by
// yearFile(). A file not open is opened for the one call and closed after it; through a handle
// already open, Table<R> is the typed way. A failing engine call fails the test, naming the file
// and the key.
//
//   createFileWithRecords("civa", rows);
//   openInUse<AccountRecord>();
//   putRecord("pr", "conto", counter);
//   const std::optional<CounterRecord> read = readRecord<CounterRecord>("pr", "conto");
#pragma once

#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/account_record.h"
#include "common/records/coding_records.h"
#include "common/records/company_records.h"
#include "common/records/data_files.h"
#include "common/records/table.h"
#include "common/working_context.h"
#include "isam/isam.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zenfo::test {

using SeedRows = std::vector<std::pair<std::string, isam::Record>>;

// A data file: its disk name and its prefix, which says its layout.
struct DataFileRef {
  DataFileRef(const char* prefix) : DataFileRef(std::string_view(prefix)) {}
  DataFileRef(std::string_view prefix) : name(dataFileName(prefix)), prefix(prefix) {}
  DataFileRef(QString name, std::string_view prefix) : name(std::move(name)), prefix(prefix) {}
  QString name;
  std::string_view prefix;
};

// The file `prefix` of `company`'s year `year` in the data directory.
inline DataFileRef yearFile(const QString& year, const QString& company, std::string_view prefix) {
  return {dataFileNameFor(DataPath, year, company, prefix), prefix};
}

// The files a new company gets for its year (CompanyCode's WorkYear, in DataPath), as the company
// registration makes them. The build lays the years the fixtures work in out once
// (zenfo-lay-out-company-year), and they are copied from there: creating every file durably takes
// a good part of a second. Any other year, company or data-file password is created here.
void seedNewCompanyYear();

// Opens the file into `handle`: a handle of the test's own, such as another workstation's.
void openFileInto(const DataFileRef& file, int32_t& handle);

// Opens the company-year in use's file of records R (or of the tag R) as the company choice
// leaves it open.
template <class R>
void openInUse() {
  ASSERT_EQ(workingContext().open<R>(), 0);
}

// Creates the file with its key length and template and writes `rows` into it, as the
// installation lays a file out.
void createFileWithRecords(const DataFileRef& file, const SeedRows& rows);

// Many records as lists of values, through one open of the file and one engine unit.
void putValueRows(const DataFileRef& file, const SeedRows& rows, isam::PutMode mode = isam::InsertOnly);

// One record as a list of values, for a record the typed records cannot say (an older layout,
// damaged values).
void putValues(const DataFileRef& file, const std::string& key, const isam::Record& values,
               isam::PutMode mode = isam::InsertOrReplace);

// Deletes the record under `key`, which must be there.
void deleteRecord(const DataFileRef& file, const std::string& key);

// Removes the file from the disk, as a file lost or never made.
void removeFile(const DataFileRef& file);

// Every record of the file as lists of values, by primary key in key order; none when the file
// does not open.
SeedRows readValueRows(const QString& name);

// The file's template as stored in it; nullopt when the file does not open.
[[nodiscard]] std::optional<std::string> storedLayout(const QString& name);

// The chart, the counters and the VAT codes of the company-year in use (opened first when closed).
inline Table<AccountRecord> chartTable() { return workingContext().table<AccountRecord>(); }
inline Table<CounterRecord> counterTable() { return workingContext().table<CounterRecord>(); }
inline Table<VatCodeRecord> vatCodeTable() { return workingContext().table<VatCodeRecord>(); }
// A counter's value, nullopt when it is missing; and a counter written with `value`, its text
// empty.
[[nodiscard]] std::optional<int32_t> counterValue(const std::string& name);
void setCounterValue(const std::string& name, int32_t value);

template <class R>
void putRecord(const DataFileRef& file, const KeyText& key, const R& record, isam::PutMode mode = isam::InsertOrReplace) {
  int32_t handle = 0;
  ASSERT_EQ(datafiles::open(file.name, handle), 0) << file.name.toStdString();
  const int16_t status = Table<R>(file.prefix, handle).put(key, record, mode).code();
  EXPECT_EQ(datafiles::close(handle), 0);
  ASSERT_EQ(status, 0) << file.name.toStdString() << ' ' << key.text();
}

// Many records through one open of the file and one engine unit.
template <class R>
void putRecords(const DataFileRef& file, const std::vector<std::pair<std::string, R>>& rows,
                isam::PutMode mode = isam::InsertOnly) {
  int32_t handle = 0;
  ASSERT_EQ(datafiles::open(file.name, handle), 0) << file.name.toStdString();
  const Table<R> table(file.prefix, handle);
  int16_t status = 0;
  std::string failed;
  {
    TableUnit unit(table);
    status = unit.status().code();
    for (auto row = rows.begin(); status == 0 && row != rows.end(); ++row)
      if ((status = table.put(row->first, row->second, mode).code()) != 0) failed = row->first;
    if (status == 0) status = unit.commit().code();
  }
  EXPECT_EQ(datafiles::close(handle), 0);
  ASSERT_EQ(status, 0) << file.name.toStdString() << ' ' << failed;
}

// Every record of the file in key order, with its key.
template <class R>
std::vector<std::pair<std::string, R>> readRecords(const DataFileRef& file) {
  std::vector<std::pair<std::string, R>> out;
  int32_t handle = 0;
  EXPECT_EQ(datafiles::open(file.name, handle), 0) << file.name.toStdString();
  const isam::Status status = Table<R>(file.prefix, handle).walk(Table<R>::primary, Direction::Forward, [&](const Read<R>& read) {
    out.emplace_back(read.key.toStdString(), read.record());
    return true;
  });
  EXPECT_EQ(datafiles::close(handle), 0);
  EXPECT_EQ(status, isam::NotFound) << file.name.toStdString();
  return out;
}

// The record under `key`; nullopt when the file or the record is missing or does not read.
template <class R>
[[nodiscard]] std::optional<R> readRecord(const DataFileRef& file, const KeyText& key) {
  int32_t handle = 0;
  if (datafiles::open(file.name, handle) != 0) return std::nullopt;
  const Read<R> read = Table<R>(file.prefix, handle).find(key);
  EXPECT_EQ(datafiles::close(handle), 0);
  return read ? std::optional<R>(read.record()) : std::nullopt;
}

} // namespace zenfo::test
