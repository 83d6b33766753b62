#include "archives/standing_files.h"

#include "common/data_file_access.h"
#include "common/data_file_images.h"

namespace zenfo {

void closeStandingFiles(const StandingFilePositions& positions) {
  closeDataFile("dataz", CompanyFile, positions.companies);
  closeDataFile("civa", VatCodeFile, positions.vatCodes);
  closeDataFile("ct", YearStatusFile, positions.yearStatus);
  closeDataFile("pc", AccountFile, positions.accounts);
  closeDataFile("pr", CounterFile, positions.counters);
}

void reopenStandingFiles(const StandingFilePositions& positions) {
  openDataFile("civa", VatCodeFile, positions.vatCodes);
  openDataFile("dataz", CompanyFile, positions.companies);
  openDataFile("ct", YearStatusFile, positions.yearStatus);
  openDataFile("pc", AccountFile, positions.accounts);
  openDataFile("pr", CounterFile, positions.counters);
}

} // namespace zenfo
