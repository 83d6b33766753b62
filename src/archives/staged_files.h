// The data files of a company-year built in a work folder and moved into the data directory
// once they are complete, with the positions their failures are reported at.
#pragma once

#include "isam/isam.h"

#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

namespace zenfo {

// Where the failures on one file of a set are reported (ReportArchiveError positions).
struct FilePositions {
  std::string_view prefix;
  int16_t create = 0;
  int16_t open = 0;
  int16_t write = 0;
  int16_t close = 0;
};

const FilePositions& positionsOf(const std::vector<FilePositions>& files, std::string_view prefix);

// Reports `status` under the archive of `prefix`.
void reportFileFailure(isam::Status status, int16_t operation, std::string_view prefix, int16_t position);

// Moves the files of `files` for `year` and `company` from `workPath` into `dataPath`. The
// year-status file "ct" goes last, so that the year exists only once everything else is in
// place. A file that is missing in the work folder is passed over. A target that exists already,
// or a move that fails, is reported as a failed creation of that file (its create position) and
// leaves the data directory as it was.
[[nodiscard]]
bool publishFiles(const QString& workPath, const QString& dataPath, const QString& year, const QString& company,
                  const std::vector<FilePositions>& files);

// Deletes the files of `files` again from `dataPath`, the year-status file first.
void removeFiles(const QString& dataPath, const QString& year, const QString& company,
                 const std::vector<FilePositions>& files);

} // namespace zenfo
