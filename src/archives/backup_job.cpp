#include "archives/backup_job.h"

#include "archives/backup_snapshot.h"
#include "archives/company_slots.h"
#include "archives/quoted_name.h"
#include "archives/program_file_names.h"
#include "archives/standing_files.h"
#include "common/activity_log.h"
#include "common/file_replacement.h"
#include "common/globals.h"
#include "common/message.h"
#include "common/whole_file.h"

#include <QDir>
#include <QFileInfo>

namespace zenfo {

namespace {

// Replaced whole, so the reminder at exit never reads half a date. A date not written leaves the
// reminder counting from the backup before: the operator is told, the backup itself stands.
void writeBackupDate() {
  QString error;
  if (!saveWholeFile(backupDateFileName(), (TodayText + QStringLiteral("\r\n")).toUtf8(), error))
    ShowMessage(error, 48, QString());
}

} // namespace

QString defaultBackupName(const QString& companyName, const QString& year) {
  return QStringLiteral("Backup archivi ") + companyName + u' ' + year;
}

QString backupDateFileName() { return DataPath + WorkYear + CompanyCode + QStringLiteral("BK.DAT"); }

Outcome checkBackupChoice(const BackupChoice& choice) {
  if (choice.companyName.isEmpty() || choice.year.isEmpty()) return Outcome::beepOnly({});
  if (choice.name.isEmpty()) return Outcome::beepOnly(QStringLiteral("text1"));
  static const QString forbidden = QStringLiteral(".\"*?<>/|");
  for (const QChar c : forbidden)
    if (choice.name.contains(c))
      return Outcome::refusal(
          QStringLiteral("Nel nome del file di backup non è possibile utilizzare i seguenti caratteri:  . * ? < > / | \""), QStringLiteral("Errore"), QStringLiteral("text1"));
  return Outcome::success();
}

QString backupArchivePath(const QString& folder, const QString& name) {
  QString path = folder;
  if (!path.endsWith(u'/')) path += u'/';
  return path + name + QStringLiteral(".zip");
}

namespace {

// Why a backup was not made, for the operator.
QString backupFailureReason(int result, const BackupChoice& choice, const QString& failedFile) {
  const QString archive = backupArchivePath(choice.folder, choice.name);
  const QString folder = quotedName(QDir::cleanPath(choice.folder));
  switch (result) {
    case BackupCannotCreate:
      return QDir(choice.folder).exists()
                 ? QStringLiteral("Non è possibile scrivere nella cartella ") + folder + u'.'
                 : QStringLiteral("La cartella ") + folder + QStringLiteral(" non esiste.");
    case BackupCannotAdd:
      return failedFile.isEmpty()
                 ? QStringLiteral("L'azienda ") + quotedName(choice.companyName) +
                       QStringLiteral(" non è stata trovata nell'elenco aziende.")
                 : QStringLiteral("Il file ") + quotedName(failedFile) + QStringLiteral(" non può essere letto.");
    case BackupCannotWrite:
      return QStringLiteral("La scrittura dell'archivio ") + quotedName(archive) +
             QStringLiteral(" non è stata completata (disco pieno o non scrivibile).");
    case BackupCannotReplace:
      return QStringLiteral("L'archivio ") + quotedName(archive) +
             QStringLiteral(" non ha potuto prendere il posto di quello con lo stesso nome.");
  }
  return QString();
}

QStringList filesToBackUp(const BackupChoice& choice, const QString& code) {
  if (choice.wholeDirectory) return dataDirectoryFiles(DataPath);
  QStringList files = companyYearFiles(DataPath, choice.year, code);
  if (choice.commonFiles) files << commonFiles(DataPath);
  return files;
}

} // namespace

Outcome runBackup(const BackupChoice& choice, const BackupProgress& progress) {
  // What a restore or a backup killed half-way left behind is put right, or goes, now: a backup
  // of files a swap left half-way would keep neither set of books.
  if (const std::optional<QString> unsettled = settleLeftOverWork(DataPath)) {
    beep();
    ShowMessage(QStringLiteral("Il backup non è stato effettuato\n") + *unsettled, 48, QString());
    return Outcome::failure();
  }
  const QString code = findCompanyByName(choice.companyName).code;
  closeStandingFiles(BackupClosePositions);
  QString failedFile;
  // A company that cannot be found has nothing to back up, and an empty archive is no backup.
  int result = BackupCannotAdd;
  if (choice.wholeDirectory || !code.isEmpty()) {
    // The files are copied as one state of the books first, other workstations waiting only while
    // the bytes are copied; the archive is compressed from the copies.
    const BackupSnapshot snapshot(DataPath, filesToBackUp(choice, code));
    result = snapshot.result();
    failedFile = snapshot.failedFile();
    if (result == BackupDone) {
      result = writeBackupArchive(backupArchivePath(choice.folder, choice.name), snapshot.copies(), progress,
                                  &failedFile);
      // A copy that cannot be added is told by the name of the file it copies.
      if (!failedFile.isEmpty()) failedFile = DataPath + QFileInfo(failedFile).fileName();
    }
  }
  beep();
  if (result == BackupDone)
    ShowMessage(QStringLiteral("Operazione effettuata"), 64, QString());
  else
    ShowMessage(QStringLiteral("Il backup non è stato effettuato\n") + backupFailureReason(result, choice, failedFile),
                48, QString());
  if (progress) progress(0);
  reopenStandingFiles(BackupOpenPositions);
  if (result == BackupDone) {
    ActivityLogLine = QStringLiteral("Effettuato backup ") + choice.companyName;
    AppendActivityLog();
    writeBackupDate();
  }
  return result == BackupDone ? Outcome::success() : Outcome::failure();
}

} // namespace zenfo
