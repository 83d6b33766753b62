#include "archives/backup_job.h"

#include "archives/backup_snapshot.h"
#include "archives/backup_year_sets.h"
#include "archives/company_slots.h"
#include "archives/quoted_name.h"
#include "archives/program_file_names.h"
#include "archives/standing_files.h"
#include "common/activity_log.h"
#include "common/archive_errors.h"
#include "common/file_set.h"
#include "common/file_replacement.h"
#include "common/globals.h"
#include "common/message.h"
#include "common/numbers.h"
#include "common/typed_path.h"
#include "common/whole_file.h"
#include "isam/isam.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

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
  if (!path.isEmpty() && !path.endsWith(u'/')) path += u'/';
  return path + name + QStringLiteral(".zip");
}

namespace {

// Why a backup was not made, for the operator: `failedStatus` is the engine's status of the file
// that could not be copied, `told` what the archive's writing said of its folder or its file.
QString backupFailureReason(int result, const BackupChoice& choice, const QString& failedFile, isam::Status failedStatus,
                            const QString& told) {
  switch (result) {
    case BackupCannotCreate:
      if (!told.isEmpty()) return told;
      // The copies of the files are made in a work folder of the data folder first.
      return QStringLiteral("Non è possibile creare una cartella di lavoro nella cartella dei dati ") +
             quotedName(QDir::cleanPath(DataPath)) +
             QStringLiteral(". Controllare che nella cartella dei dati si possa scrivere e ripetere il backup.");
    case BackupCannotAdd:
      if (failedFile.isEmpty())
        return QStringLiteral("L'azienda ") + quotedName(choice.companyName) +
               QStringLiteral(" non è stata trovata nell'elenco aziende.");
      // The file itself, or its copy on a full disk: the status says which.
      if (failedStatus != isam::Ok)
        return QStringLiteral("Il file ") + quotedName(failedFile) + QStringLiteral(" non può essere copiato. ") +
               archiveFailureReason(failedStatus);
      return QStringLiteral("Il file ") + quotedName(failedFile) + QStringLiteral(" non può essere letto.");
    case BackupCannotWrite:
    case BackupCannotReplace: return told;
  }
  return QString();
}

QStringList filesToBackUp(const BackupChoice& choice, const QString& code) {
  if (choice.wholeDirectory) return dataDirectoryFiles(DataPath);
  QStringList files = companyYearFiles(DataPath, choice.year, code);
  if (choice.commonFiles) files << commonFiles(DataPath);
  return files;
}

// The first file every year holds that a company-year among `files` lacks, as the data directory
// names it; empty when none lacks one.
QString firstMissingYearFile(const QStringList& files) {
  QStringList names;
  for (const QString& file : files) names << QFileInfo(file).fileName();
  const YearSets sets(names, {});
  for (const QString& name : names)
    if (const QString year = companyYearOfFile(name); !year.isEmpty())
      if (const QString missing = sets.missingFile(year); !missing.isEmpty()) return DataPath + missing;
  return QString();
}

// Opens the standing files again after a backup that failed on `failedFile` with `failedStatus`.
// That file failing to open with that status is the failure the backup's box told: it goes to
// the activity log alone. Any other failure is shown as every failure is.
void reopenAfterFailure(const QString& failedFile, isam::Status failedStatus) {
  const QString failedPrefix = parseProgramFileName(QFileInfo(failedFile).fileName()).prefix.toLower();
  const std::pair<int16_t, const char*> prefixAt[] = {{BackupOpenPositions.companies, "dataz"},
                                                      {BackupOpenPositions.vatCodes, "civa"},
                                                      {BackupOpenPositions.yearStatus, "ct"},
                                                      {BackupOpenPositions.accounts, "pc"},
                                                      {BackupOpenPositions.counters, "pr"}};
  const auto sameFailure = [&](isam::Status status, int16_t position) {
    if (failedStatus == 0 || status != failedStatus) return false;
    for (const auto& [at, prefix] : prefixAt)
      if (at == position) return failedPrefix == QLatin1String(prefix);
    return false;
  };
  ArchiveErrorReporter shown;
  shown = setArchiveErrorReporter([&](isam::Status status, int16_t operation, int16_t archive, int16_t position) {
    if (sameFailure(status, position)) {
      logArchiveError(status, operation, archive, position);
      return;
    }
    const ArchiveErrorReporter ours = setArchiveErrorReporter(shown);
    ReportArchiveError(status, operation, archive, position);
    setArchiveErrorReporter(ours);
  });
  reopenStandingFiles(BackupOpenPositions);
  setArchiveErrorReporter(shown);
}

} // namespace

Outcome runBackup(const BackupChoice& choice, const BackupProgress& progress) {
  const QString notDone = QStringLiteral("Il backup non è stato effettuato");
  // Where the archive goes is settled with the operator before anything is closed or copied.
  const std::optional<QString> archive = confirmTypedPath(backupArchivePath(choice.folder, choice.name), notDone, {});
  if (!archive) return Outcome::failure();
  // What a restore or a backup killed half-way left behind is put right, or goes, now: a backup
  // of files a swap left half-way would keep neither set of books.
  if (const std::optional<QString> unsettled = settleLeftOverWork(DataPath)) {
    beep();
    ShowMessage(notDone + u'\n' + *unsettled, 48, QString());
    return Outcome::failure();
  }
  const QString code = findCompanyByName(choice.companyName).code;
  QString failedFile, told;
  isam::Status failedStatus = isam::Ok;
  const auto tellFailure = [&](int result) {
    beep();
    ShowMessage(notDone + u'\n' + backupFailureReason(result, choice, failedFile, failedStatus, told),
                48, QString());
    if (progress) progress(0);
  };
  // A company that cannot be found has nothing to back up, and an empty archive is no backup.
  const bool companyFound = choice.wholeDirectory || !code.isEmpty();
  const QStringList files = companyFound ? filesToBackUp(choice, code) : QStringList();
  // A year without a file every year holds (its chart gone) is no backup of it. Found before the
  // standing files are closed, the failure is told once, and nothing is opened again over it.
  failedFile = firstMissingYearFile(files);
  if (!companyFound || !failedFile.isEmpty()) {
    failedStatus = companyFound ? isam::Status(isam::FileMissing) : isam::Status(isam::Ok);
    tellFailure(BackupCannotAdd);
    return Outcome::failure();
  }
  closeStandingFiles(BackupClosePositions);
  // The files are copied as one state of the books first, other workstations waiting only while
  // the bytes are copied; the archive is compressed from the copies.
  int result = BackupDone;
  {
    const BackupSnapshot snapshot(DataPath, files);
    result = snapshot.result();
    failedFile = snapshot.failedFile();
    failedStatus = snapshot.failedStatus();
    if (result == BackupDone) {
      result = writeBackupArchive(*archive, snapshot.copies(), progress, &failedFile, &told);
      // A copy that cannot be added is told by the name of the file it copies.
      if (!failedFile.isEmpty()) failedFile = DataPath + QFileInfo(failedFile).fileName();
    }
  }
  if (result == BackupDone) {
    beep();
    // A file the whole folder holds that the backup cannot take is said by name, never dropped
    // in silence.
    const QStringList leftOut = choice.wholeDirectory ? dataFilesOfYearsNotWorked(DataPath) : QStringList();
    QString said = QStringLiteral("Operazione effettuata\nIl backup è stato salvato nel file ") +
                   QDir::toNativeSeparators(*archive);
    if (!leftOut.isEmpty())
      said += u'\n' + leftOutForTheirYear(QStringLiteral("Non sono stati salvati"), leftOut);
    if (!told.isEmpty()) said += u'\n' + told;
    ShowMessage(said, told.isEmpty() ? 64 : 48, QString());
    if (progress) progress(0);
  } else {
    tellFailure(result);
  }
  if (result == BackupDone)
    reopenStandingFiles(BackupOpenPositions);
  else
    reopenAfterFailure(failedFile, failedStatus);
  if (result == BackupDone) {
    ActivityLogLine = QStringLiteral("Effettuato backup ") + choice.companyName;
    AppendActivityLog();
    writeBackupDate();
  }
  return result == BackupDone ? Outcome::success() : Outcome::failure();
}

} // namespace zenfo
