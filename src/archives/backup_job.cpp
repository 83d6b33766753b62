#include "archives/backup_job.h"

#include "archives/company_slots.h"
#include "archives/program_file_names.h"
#include "archives/standing_files.h"
#include "common/activity_log.h"
#include "common/globals.h"
#include "common/message.h"

#include <QSaveFile>

namespace zenfo {

namespace {

// Replaced whole, so the reminder at exit never reads half a date.
void writeBackupDate() {
  QSaveFile file(BackupDateFileName());
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write((TodayText + QStringLiteral("\r\n")).toUtf8());
  file.commit();
}

} // namespace

QString DefaultBackupName(const QString& companyName, const QString& year) {
  return QStringLiteral("Backup archivi ") + companyName + u' ' + year;
}

QString BackupDateFileName() { return DataPath + WorkYear + CompanyCode + QStringLiteral("BK.DAT"); }

Outcome CheckBackupChoice(const BackupChoice& choice) {
  if (choice.companyName.isEmpty() || choice.year.isEmpty()) return Outcome::beepOnly({});
  if (choice.name.isEmpty()) return Outcome::beepOnly(QStringLiteral("text1"));
  static const QString forbidden = QStringLiteral(".\"*?<>/|");
  for (const QChar c : forbidden)
    if (choice.name.contains(c))
      return Outcome::refusal(
          QStringLiteral("Nel nome del file di backup non è possibile utilizzare i seguenti caratteri:  . * ? < > / | \""), QStringLiteral("Errore"), QStringLiteral("text1"));
  return Outcome::success();
}

QString BackupArchivePath(const QString& folder, const QString& name) {
  QString path = folder;
  if (!path.endsWith(u'/')) path += u'/';
  return path + name + QStringLiteral(".zip");
}

Outcome RunBackup(const BackupChoice& choice, const BackupProgress& progress) {
  const QString code = FindCompanyByName(choice.companyName);
  CloseStandingFiles(BackupClosePositions);
  const QStringList files =
      choice.wholeDirectory ? DataDirectoryFiles(DataPath) : CompanyYearFiles(DataPath, choice.year, code);
  // A company that cannot be found has nothing to back up, and an empty archive is no backup.
  const int result = !choice.wholeDirectory && code.isEmpty()
                         ? int(BackupCannotAdd)
                         : WriteBackupArchive(BackupArchivePath(choice.folder, choice.name), files, progress);
  Beep();
  if (result == BackupDone)
    ShowMessage(QStringLiteral("Operazione effettuata"), 64, QString());
  else
    ShowMessage(QStringLiteral("Il backup non è stato effettuato"), 48, QString());
  if (progress) progress(0);
  ReopenStandingFiles(BackupOpenPositions);
  if (result == BackupDone) {
    ActivityLogLine = QStringLiteral("Effettuato backup ") + choice.companyName;
    AppendActivityLog();
    writeBackupDate();
  }
  ReadCompanyInUseBack();
  return result == BackupDone ? Outcome::success() : Outcome::failure();
}

} // namespace zenfo
