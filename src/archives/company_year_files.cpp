#include "archives/company_year_files.h"

#include "common/data_file_access.h"
#include "common/data_file_images.h"

namespace zenfo {

void closeYearFilesInUse() {
  closeDataFile("pc", AccountFile, 655);
  closeDataFile("pr", CounterFile, 656);
  closeDataFile("ct", YearStatusFile, 657);
}

void reopenYearFilesInUse() {
  openDataFile("pc", AccountFile, 770);
  openDataFile("pr", CounterFile, 771);
  openDataFile("ct", YearStatusFile, 772);
}

} // namespace zenfo
