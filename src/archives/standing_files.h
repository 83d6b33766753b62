// The five files that stay open while a company and year are in use (companies "dataz",
// VAT codes "civa", and the year's "ct", "pc", "pr"), closed around the jobs that replace data
// files on disk and opened again for the company and year in use.
#pragma once

#include <cstdint>

namespace zenfo {

// Where each file's close or open failure is reported.
struct StandingFilePositions {
  int16_t companies = 0;
  int16_t vatCodes = 0;
  int16_t yearStatus = 0;
  int16_t accounts = 0;
  int16_t counters = 0;
};

// Where the backup and the restore report them.
inline constexpr StandingFilePositions BackupClosePositions{.companies = 85, .vatCodes = 86, .yearStatus = 87,
                                                           .accounts = 88, .counters = 89};
inline constexpr StandingFilePositions BackupOpenPositions{.companies = 113, .vatCodes = 112, .yearStatus = 1304,
                                                          .accounts = 1305, .counters = 1302};

// Closes "dataz", "civa", "ct", "pc", "pr" in that order; a failure is reported and the next
// file is closed anyway.
void closeStandingFiles(const StandingFilePositions& positions);

// Opens "civa", "dataz", "ct", "pc", "pr" in that order, for the company and year in use.
void reopenStandingFiles(const StandingFilePositions& positions);

} // namespace zenfo
