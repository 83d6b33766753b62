/*
 * Matches a folder's file names against two help file names and hands the first match to the
 * desktop.
 */
#include "platform/help_file.h"

#include "platform/desktop.h"

#include <QDir>

namespace zenfo {

QString findHelpFile(const QString& folder) {
  // QDir would take an empty path as the current directory.
  if (folder.isEmpty()) return QString();
  const QDir dir(folder);
  const QStringList present = dir.entryList(QDir::Files);
  // The wanted names form the outer loop, so the .chm wins whatever the listing order.
  for (const char* wanted : {"zenfo95.chm", "zenfo95.hlp"}) {
    for (const QString& name : present)
      if (name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0) return dir.filePath(name);
  }
  return QString();
}

bool openHelpFile(const QString& folder) {
  const QString path = findHelpFile(folder);
  return !path.isEmpty() && openDocument(path);
}

} // namespace zenfo
