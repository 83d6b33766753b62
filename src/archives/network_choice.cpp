/*
 * Keeps the choice of data folder in a small text file: the folder is written as one line and
 * comes back through readFirstValue, so the writer quotes what that reader would cut.
 */
#include "archives/network_choice.h"

#include "common/first_value.h"
#include "common/globals.h"
#include "common/whole_file.h"

namespace zenfo {

namespace {

QString rrFileName() { return ProgramPath + QStringLiteral("rr"); }

bool unreadableInRr(const QString& text) {
  for (const QChar c : text)
    if (c == u'"' || c.category() == QChar::Other_Control) return true;
  return false;
}

} // namespace

QString readNetworkFolder() {
  QString value;
  if (!readFirstValue(rrFileName(), value)) return QString();
  if (value.isEmpty() || value == QLatin1String("mono")) return QString();
  // The closing slash is added when the file lacks it: "/srv/zenfo" comes back as "/srv/zenfo/".
  return value.endsWith(u'/') ? value : value + u'/';
}

bool isServerProgramFile(const QString& programFile) {
  if (unreadableInRr(programFile)) return false;
  const qsizetype slash = programFile.lastIndexOf(u'/');
  if (slash < 0) return false;
  const QString name = programFile.mid(slash + 1);
  return name.compare(ServerProgramFileName, Qt::CaseInsensitive) == 0 ||
         name.compare(ServerProgramFileName + QStringLiteral(".exe"), Qt::CaseInsensitive) == 0;
}

// Without a slash lastIndexOf gives -1 and the result is empty, which writeNetworkChoice would
// store as "mono"; isServerProgramFile has to accept the name first.
QString serverFolderOf(const QString& programFile) { return programFile.left(programFile.lastIndexOf(u'/') + 1); }

bool writeNetworkChoice(const QString& serverFolder) {
  QString text = serverFolder.isEmpty() ? QStringLiteral("mono") : serverFolder;
  if (text.contains(u',')) text = u'"' + text + u'"';
  QString error;
  return saveWholeFile(rrFileName(), (text + QStringLiteral("\r\n")).toUtf8(), error);
}

} // namespace zenfo
