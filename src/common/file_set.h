// Naming data files and creating a set of them with their seed records.
#pragma once

#include "common/records/file_table.h"

#include <QString>

#include <string_view>
#include <vector>

namespace zenfo {

// The working years a company-year can have: the company choice lists these, and a file of any
// other year is none of the program's (a backup leaves it out, a restore refuses it).
inline constexpr int FirstWorkingYear = 1990;
inline constexpr int LastWorkingYear = 2050;
// The last year the archive windows list, and take for a new company: such a company still has
// its next years to open before the last working year.
inline constexpr int LastArchiveWindowYear = 2030;
static_assert(FirstWorkingYear < LastArchiveWindowYear && LastArchiveWindowYear <= LastWorkingYear);

// The logical name of a data file: the data directory, then by the file's scope the working year
// and the company code, then the prefix ("2016ABiv"). Unknown prefixes are named as global files.
QString dataFileNameFor(const QString& dataPath, const QString& year, const QString& company, std::string_view prefix);
// The same for the data directory, company and year in use.
QString dataFileName(std::string_view prefix);

// What failed while creating a set: the file, the step and the engine's status.
struct FileSetFailure {
  enum Step { Create, Open, Write, Close } step = Create;
  const DataFileInfo* file = nullptr;
  isam::Status status = isam::Ok;
};

// Creates the files of `set` for `year` and `company` in order, each seeded with its records.
// All or nothing: on the first failure every file this call created is deleted again, so no
// half set is ever left behind, and the failure is returned. A file of the set that already
// exists is a failure (Create, status FileExists) and is left untouched.
[[nodiscard]] bool createFileSet(const QString& dataPath, const QString& year, const QString& company,
                   const std::vector<FileSetEntry>& set, FileSetFailure* failure = nullptr);

// The data-file password every open passes; a setting of the installation.
const std::string& dataFilePassword();
void setDataFilePassword(const std::string& password);

} // namespace zenfo
