#include "archives/company_year_files.h"

#include "common/data_file_access.h"
#include "common/data_file_images.h"

namespace zenfo {

void CloseYearFilesInUse() {
  CloseDataFile("pc", AccountFile, 655);
  CloseDataFile("pr", CounterFile, 656);
  CloseDataFile("ct", YearStatusFile, 657);
}

void ReopenYearFilesInUse() {
  OpenDataFile("pc", AccountFile, 770);
  OpenDataFile("pr", CounterFile, 771);
  OpenDataFile("ct", YearStatusFile, 772);
}

} // namespace zenfo
