// The companies list of a data folder (the "dataz" file), read for a company's name and whether
// it is listed.
#include "common/companies_list.h"

#include "common/file_set.h"
#include "common/records/company_records.h"
#include "common/records/data_files.h"
#include "common/records/table.h"
#include "common/work_folder_name.h"

#include <QDir>

namespace zenfo {

std::optional<ListedCompany> listedCompany(const QString& dataPath, const QString& code) {
  int32_t handle = 0;
  if (datafiles::open(dataFileNameFor(dataPath, {}, {}, "dataz"), handle) != 0) return std::nullopt;
  const Read<CompanyRecord> found = Table<CompanyRecord>("dataz", handle).find(code.toUpper());
  if (datafiles::close(handle) != isam::Ok) return std::nullopt;
  if (found.status() == isam::NotFound) return ListedCompany{};
  if (!found) return std::nullopt;
  return ListedCompany{found.record().SlotActive != 0, found.record().CompanyName.trimmed()};
}

QString companyCalled(const QString& dataPath, const QString& code) {
  std::optional<ListedCompany> company = listedCompany(dataPath, code);
  // Half-way through a swap the list may wait in a work folder, set aside or not yet in place.
  const QStringList folders = QDir(dataPath).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
  for (qsizetype i = 0; !company && i < folders.size(); ++i)
    if (isWorkFolderName(folders[i])) company = listedCompany(dataPath + folders[i] + u'/', code);
  if (!company || company->name.isEmpty()) return QStringLiteral("con codice ") + code;
  return company->name + QStringLiteral(" (codice ") + code + u')';
}

} // namespace zenfo
