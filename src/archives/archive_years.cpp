#include "archives/archive_years.h"

#include "common/file_set.h"
#include "common/globals.h"

namespace zenfo {

QStringList OpenedArchiveYears(const QString& companyCode) {
  QStringList years;
  for (int year = FirstListedYear; year <= LastListedYear; ++year) {
    const QString text = QString::number(year);
    int32_t handle = 0;
    if (VmxOpen(DataFileNameFor(DataPath, text, companyCode, "ct").toStdString(), 0, 3, handle,
                DataFilePassword()) != 0)
      continue;
    years << text;
    VmxClose(handle);
  }
  return years;
}

} // namespace zenfo
