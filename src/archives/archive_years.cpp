/*
 * Finds a company's years by trying its "ct" file for each year in turn.
 */
#include "archives/archive_years.h"

#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/data_files.h"

namespace zenfo {

QStringList openedArchiveYears(const QString& companyCode) {
  QStringList years;
  for (int year = FirstWorkingYear; year <= LastArchiveWindowYear; ++year) {
    const QString text = QString::number(year);
    // A year whose file is there but does not open is left out too.
    if (datafiles::opens(dataFileNameFor(DataPath, text, companyCode, "ct"))) years << text;
  }
  return years;
}

} // namespace zenfo
