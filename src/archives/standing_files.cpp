#include "archives/standing_files.h"

#include "common/data_file_access.h"
#include "common/data_file_images.h"

namespace zenfo {

void CloseStandingFiles(const StandingFilePositions& positions) {
  CloseDataFile("dataz", CompanyFile, positions.companies);
  CloseDataFile("civa", VatCodeFile, positions.vatCodes);
  CloseDataFile("ct", YearStatusFile, positions.yearStatus);
  CloseDataFile("pc", AccountFile, positions.accounts);
  CloseDataFile("pr", CounterFile, positions.counters);
}

void ReopenStandingFiles(const StandingFilePositions& positions) {
  OpenDataFile("civa", VatCodeFile, positions.vatCodes);
  OpenDataFile("dataz", CompanyFile, positions.companies);
  OpenDataFile("ct", YearStatusFile, positions.yearStatus);
  OpenDataFile("pc", AccountFile, positions.accounts);
  OpenDataFile("pr", CounterFile, positions.counters);
}

} // namespace zenfo
