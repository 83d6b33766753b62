/*
 * Chooses the data directory by reading one value from the program folder and falling back to that
 * folder when the value cannot be used.
 */
#include "common/data_path.h"

#include "common/first_value.h"

#include <QDir>

namespace zenfo {

namespace {

bool looksLikeText(const QString& value) {
  for (const QChar c : value)
    if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter || c.isNull()) return false;
  return true;
}

} // namespace

QString withTrailingSlash(const QString& folder) {
  return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString dataPathFor(const QString& programFolder) {
  const QString programPath = withTrailingSlash(QDir::cleanPath(programFolder));
  QString value;
  if (!readFirstValue(programPath + QStringLiteral("rr"), value)) return programPath;
  if (value.isEmpty() || value == QLatin1String("mono") || !looksLikeText(value)) return programPath;
  // Joined before cleanPath, so "../dati" under "/opt/zen/" becomes "/opt/dati/".
  if (QDir::isRelativePath(value)) value = programPath + value;
  // cleanPath drops a trailing slash, so it is put back last.
  return withTrailingSlash(QDir::cleanPath(value));
}

} // namespace zenfo
