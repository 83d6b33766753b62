/*
 * Answers the archive jobs' questions about data files from the file names alone, as the disk
 * stands at the moment of the call. The two folder searches ignore case, so names written in
 * either case are found.
 */
#include "archives/archive_file_moves.h"

#include "isam/isam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace zenfo {

QStringList existingDiskFiles(const QString& logicalName) {
  const QString base = QString::fromStdString(isam::canonicalPath(logicalName.toStdString()));
  QStringList out;
  for (const char* extension : {".ISD", ".ISF", ".ISM"})
    if (QFileInfo::exists(base + QLatin1String(extension))) out << base + QLatin1String(extension);
  return out;
}

QStringList filesNamedFrom(const QString& dataPath, const QString& prefix) {
  QStringList out;
  const QDir dir(dataPath);
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
    if (name.startsWith(prefix, Qt::CaseInsensitive)) out << dir.filePath(name);
  return out;
}

bool companyHasOtherYear(const QString& dataPath, const QString& code, const QString& exceptYear) {
  // The code is escaped, so its characters match literally. For code AB, "2016ABct.isd" captures
  // 2016 and counts unless exceptYear is 2016, while "2016ABCct.isd" belongs to another company
  // and does not match.
  const QRegularExpression yearStatus(QStringLiteral("^(\\d{4})") + QRegularExpression::escape(code) +
                                          QStringLiteral("ct\\.isd$"),
                                      QRegularExpression::CaseInsensitiveOption);
  for (const QString& name : QDir(dataPath).entryList(QDir::Files)) {
    const QRegularExpressionMatch match = yearStatus.match(name);
    if (match.hasMatch() && match.captured(1) != exceptYear) return true;
  }
  return false;
}

} // namespace zenfo
