/*
 * Reads, compares and writes a small text file in the data folder that holds a release number. The
 * notice and the marking share one reader, so an absent, unreadable or malformed mark counts as
 * none: no notice is given, and the next marking writes the file anew.
 */
#include "common/program_release.h"

#include "common/whole_file.h"

#include <QFile>

namespace zenfo {

std::optional<int> releaseMarkIn(const QString& dataPath) {
  QFile mark(dataPath + ReleaseMarkName);
  if (!mark.open(QIODevice::ReadOnly)) return std::nullopt;
  bool number = false;
  const int release = QString::fromLatin1(mark.read(16)).trimmed().toInt(&number);
  // "2\n" gives 2; "abc", "0" and "-1" give nothing.
  return number && release > 0 ? std::optional<int>(release) : std::nullopt;
}

QString newerReleaseNotice(const QString& dataPath, int ours) {
  const std::optional<int> marked = releaseMarkIn(dataPath);
  if (!marked || *marked <= ours) return {};
  return QStringLiteral("Nella cartella dei dati ha già lavorato una versione più recente del programma, installata su "
                        "un'altra postazione. Aggiornare il programma anche su questa postazione: quello che la "
                        "versione più recente scrive, questa potrebbe non saperlo leggere.");
}

bool markRelease(const QString& dataPath, QString& error, int ours) {
  const std::optional<int> marked = releaseMarkIn(dataPath);
  // With a mark of 3 and ours 2 the file stays untouched; lowering it would silence the notice.
  if (marked && *marked >= ours) return true;
  return saveWholeFile(dataPath + ReleaseMarkName, QByteArray::number(ours) + '\n', error);
}

} // namespace zenfo
