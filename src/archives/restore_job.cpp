#include "archives/restore_job.h"

#include "archives/standing_files.h"
#include "common/activity_log.h"
#include "common/globals.h"
#include "common/message.h"

#include <QFile>

namespace zenfo {

namespace {

// The companies file of before the restore stays beside the data files until the next restore.
void keepCompaniesFile() {
  for (const char* extension : {".ISM", ".ISD", ".ISF"}) {
    const QString copy = DataPath + QStringLiteral("tmpdataz") + QLatin1String(extension);
    QFile::remove(copy);
    QFile::copy(DataPath + QStringLiteral("dataz") + QLatin1String(extension), copy);
  }
}

} // namespace

Outcome RunRestore(const QString& zipPath, bool withCompanies, const BackupProgress& progress) {
  if (zipPath.isEmpty()) return Outcome::beepOnly(QStringLiteral("text1"));
  if (ShowMessage(QStringLiteral("Gli archivi saranno sostituiti con quelli di backup. Confermare l'operazione?"), 292,
                  QStringLiteral("Attenzione")) != AnswerYes)
    return Outcome::success();
  CloseStandingFiles(BackupClosePositions);
  keepCompaniesFile();
  const RestoreOutcome restored = RestoreBackupArchive(zipPath, DataPath, withCompanies, progress);
  Beep();
  if (restored.result == RestoreDone)
    ShowMessage(QStringLiteral("Ripristino effettuato"), 64, QString());
  else
    ShowMessage(QStringLiteral("Il ripristino non è stato effettuato ") + QString::number(restored.result), 48,
                QString());
  ReopenStandingFiles(BackupOpenPositions);
  if (restored.result == RestoreDone) {
    ActivityLogLine = (withCompanies ? QStringLiteral("Effettuato ripristino dati (con dataz) ")
                                     : QStringLiteral("Effettuato ripristino dati (senza dataz) ")) +
                      zipPath;
    AppendActivityLog();
  }
  return Outcome::finished();
}

} // namespace zenfo
