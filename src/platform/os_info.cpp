/*
 * Reads the system's name and kernel release from QSysInfo, each with a fallback for empty text.
 */
#include "platform/os_info.h"

#include <QSysInfo>

namespace zenfo {

QString GetWindowsName() {
  QString name = QSysInfo::prettyProductName().trimmed();
  // On Linux the fallback is "linux".
  if (name.isEmpty() || name == QStringLiteral("Vista")) name = QSysInfo::kernelType();
  return name;
}

QString ReadWindowsBuild() {
  const QString release = QSysInfo::kernelVersion().trimmed();
  if (release.isEmpty()) return QString(256, u' ');
  return release;
}

} // namespace zenfo
