#include "archives/restore_job.h"

#include "archives/backup_entry_limits.h"
#include "archives/company_slots.h"
#include "archives/program_file_names.h"
#include "archives/quoted_name.h"
#include "archives/standing_files.h"
#include "common/activity_log.h"
#include "common/company_use.h"
#include "common/file_replacement.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/message.h"
#include "common/system_error_text.h"
#include "common/typed_path.h"
#include "common/working_context.h"

#include <QDir>
#include <QFile>

#include <cerrno>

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

// An entry's name as a message shows it: a name longer than any of the program's is cut, so that
// an archive's made-up name never fills the box.
QString shownEntry(const QString& name) {
  constexpr qsizetype Longest = 64;
  return quotedName(name.size() > Longest ? name.left(Longest) + QChar(0x2026) : name);
}

QString refusalReason(const RestoreOutcome& outcome) {
  switch (outcome.refusal) {
    case EntryRefusal::FolderPart: return QStringLiteral("il nome contiene una cartella o un'unità");
    case EntryRefusal::NotProgramFile: return QStringLiteral("non è il nome di un archivio del programma");
    case EntryRefusal::YearNotWorked:
      return QStringLiteral("appartiene all'anno %1, che il programma non gestisce (i suoi anni vanno dal %2 al %3)")
          .arg(yearNotWorked(outcome.entry))
          .arg(FirstWorkingYear)
          .arg(LastWorkingYear);
    case EntryRefusal::Repeated: return QStringLiteral("l'archivio lo contiene più di una volta");
    case EntryRefusal::ControlCharacter: return QStringLiteral("il nome contiene caratteri di controllo");
    case EntryRefusal::NotPlainFile:
      return QStringLiteral("non è un file ordinario (è un collegamento, una cartella o un file speciale)");
    case EntryRefusal::NotAscii: return QStringLiteral("il nome contiene caratteri non ASCII");
    case EntryRefusal::TooLarge:
      return QStringLiteral("la dimensione dichiarata supera quella che un file del programma di quel tipo può avere");
    case EntryRefusal::TooCompressed:
      return QStringLiteral("è compresso più di quanto un file del programma possa esserlo");
    case EntryRefusal::NotADataFile: return QStringLiteral("il contenuto non è quello di un archivio di dati");
    case EntryRefusal::JournalNotEmpty:
      return QStringLiteral("è il giornale delle modifiche di un archivio e non è vuoto, come è solo mentre l'archivio "
                            "viene scritto");
    case EntryRefusal::None: break;
  }
  return QString();
}

// Why the archive could not be opened, and what to do.
QString notOpenedReason(const RestoreOutcome& outcome, const QString& zipPath) {
  const QString file = QStringLiteral("Il file ") + quotedName(zipPath);
  const QString choose = QStringLiteral(" Scegliere il file di un backup e ripetere il ripristino.");
  switch (outcome.opening) {
    case ArchiveOpenFailure::Missing: return file + QStringLiteral(" non esiste.") + choose;
    case ArchiveOpenFailure::NotZip:
      return file + QStringLiteral(" non è un archivio zip, quindi non è un backup del programma.") + choose;
    case ArchiveOpenFailure::Damaged:
      return file + QStringLiteral(" è un archivio zip danneggiato o incompleto. Nessun archivio è stato modificato: "
                                   "ripetere il ripristino da un'altra copia del backup.");
    case ArchiveOpenFailure::Unreadable:
    case ArchiveOpenFailure::None: break;
  }
  const int error = outcome.systemError ? outcome.systemError : EIO;
  return file + QStringLiteral(" non può essere letto: ") + systemErrorText(error) + QStringLiteral(". ") +
         whatToDoAfter(error, {.kind = FailedAccess::Reading, .chosen = true, .repeat = QStringLiteral("il ripristino")});
}

// Why a restore was not made, for the operator.
QString restoreFailureReason(const RestoreOutcome& outcome, const QString& zipPath) {
  switch (outcome.result) {
    case RestoreCannotOpen: return notOpenedReason(outcome, zipPath);
    case RestoreRefusedEntry:
      return QStringLiteral("Il file ") + shownEntry(outcome.entry) + QStringLiteral(" del backup è stato rifiutato: ") +
             refusalReason(outcome) + QStringLiteral(". Nessun archivio è stato modificato.");
    case RestoreCannotExtract:
      return outcome.entry.isEmpty()
                 ? QStringLiteral("Non è possibile scrivere nella cartella dei dati ") +
                       quotedName(DataPath) + u'.'
                 : QStringLiteral("Il file ") + shownEntry(outcome.entry) +
                       QStringLiteral(" del backup non è stato estratto per intero. Nessun archivio è stato modificato.");
    case RestoreTooLarge:
      return QStringLiteral("I file del backup occupano più dello spazio libero nella cartella dei dati ") +
             quotedName(DataPath) + QStringLiteral(". Nessun archivio è stato modificato.");
    case RestoreNotDataFile:
      return QStringLiteral("Il file ") + shownEntry(outcome.entry) +
             QStringLiteral(" del backup non è un archivio di dati valido. Nessun archivio è stato modificato.");
    case RestoreNotTextFile:
      return QStringLiteral("Il file ") + shownEntry(outcome.entry) +
             (isBackupDateFile(outcome.entry)
                  ? QStringLiteral(" del backup non contiene una data.")
                  : QStringLiteral(" del backup non è fatto di righe di testo.")) +
             QStringLiteral(" Nessun archivio è stato modificato.");
    case RestoreNoDataFiles:
      return QStringLiteral("Il file ") + quotedName(zipPath) +
             QStringLiteral(" non contiene archivi di dati. Nessun archivio è stato modificato.");
    case RestoreTooManyEntries:
      return QStringLiteral("Il file ") + quotedName(zipPath) +
             QStringLiteral(" contiene più file di quanti un'installazione del programma ne possa avere per le aziende e "
                            "gli anni di cui contiene gli archivi o che sono già nella cartella dei dati. Nessun archivio "
                            "è stato modificato.");
    case RestoreOnlyCommonFiles:
      return QStringLiteral("Il file ") + quotedName(zipPath) +
             QStringLiteral(" contiene solo archivi dell'elenco aziende e delle scelte iniziali, che non sono stati "
                            "scelti per il ripristino. Nessun archivio è stato modificato.");
    case RestoreNotOneMoment:
      return QStringLiteral("I file del backup non sono una copia di un solo momento degli archivi: ") + outcome.detail +
             QStringLiteral(". Nessun archivio è stato modificato.");
    case RestoreNotWholeYear: {
      const ProgramFileName file = parseProgramFileName(outcome.entry);
      return QStringLiteral("Il file ") + shownEntry(outcome.entry) + QStringLiteral(" del backup appartiene all'anno ") +
             file.year + QStringLiteral(" dell'azienda ") + file.company.toUpper() +
             QStringLiteral(", di cui né il backup né la cartella dei dati contengono l'archivio ") +
             quotedName(outcome.detail) +
             QStringLiteral(": un anno si ripristina solo con tutti i suoi archivi. Nessun archivio è stato modificato.");
    }
    case RestoreUnknownCompany:
      return QStringLiteral("Il file ") + shownEntry(outcome.entry) +
             QStringLiteral(" del backup appartiene a un'azienda che non compare né nell'elenco aziende del backup né "
                            "in quello della cartella dei dati. Nessun archivio è stato modificato.");
    case RestoreCompaniesUnreadable:
      return QStringLiteral("L'elenco aziende ") + quotedName(outcome.entry) +
             QStringLiteral(" non può essere letto (stato ") + outcome.detail +
             QStringLiteral("). Nessun archivio è stato modificato.");
    case RestoreCannotReadBack: {
      const int error = outcome.systemError ? outcome.systemError : EIO;
      return QStringLiteral("Il file ") + shownEntry(outcome.entry) +
             QStringLiteral(" estratto dal backup non ha potuto essere riletto dal disco per il controllo: ") +
             systemErrorText(error) + QStringLiteral(". Il backup non risulta danneggiato. Nessun archivio è stato "
                                                     "modificato. ") +
             whatToDoAfter(error, {.kind = FailedAccess::Reading, .chosen = false, .repeat = QStringLiteral("il ripristino")});
    }
    case RestoreInterrupted:
      return QStringLiteral("La lettura del file ") + quotedName(zipPath) +
             QStringLiteral(" si è interrotta per un errore imprevisto. Nessun archivio è stato modificato.");
    case RestoreCannotReplace:
      return QStringLiteral("Gli archivi estratti non hanno potuto sostituire quelli della cartella dei dati, che sono "
                            "rimasti come prima.");
  }
  return QString();
}

void tellFailure(const RestoreOutcome& outcome, const QString& zipPath) {
  beep();
  ShowMessage(QStringLiteral("Il ripristino non è stato effettuato\n") + restoreFailureReason(outcome, zipPath),
              48, QString());
}

// A restored companies file older than the files on disk leaves companies without an entry; their
// files stay where they are and the operator learns which codes they are.
QString orphansNote() {
  const QStringList orphans = orphanedCompanyCodes();
  if (orphans.isEmpty()) return QString();
  return QStringLiteral("\nI file delle aziende con codice ") + orphans.join(QStringLiteral(", ")) +
         QStringLiteral(" restano nella cartella dei dati ma non compaiono nell'elenco aziende ripristinato: "
                        "sono stati conservati e questi codici non saranno usati per le nuove aziende.");
}

// The companies whose files a restore of these entries replaces: each company with a file among
// them, and every company when the files they all share come back.
CompanySet companiesRestored(QStringList entries, bool withCompanies) {
  if (!withCompanies) entries.removeIf([](const QString& name) { return isCommonFile(name); });
  return companiesOfFiles(entries);
}

// Restores, the companies concerned taken from every other workstation already.
RestoreOutcome restoreTaken(const QString& zipPath, bool withCompanies, const BackupProgress& progress) {
  closeStandingFiles(BackupClosePositions);
  const RestoreOutcome restored = restoreBackupArchive(zipPath, DataPath, withCompanies, progress, keepCompaniesFile);
  reopenStandingFiles(BackupOpenPositions);
  // Any other shared file this workstation had open now reads the restored one.
  workingContext().reopenReplacedFiles();
  return restored;
}

} // namespace

Outcome runRestore(const QString& typed, bool withCompanies, const BackupProgress& progress) {
  if (typed.isEmpty()) return Outcome::beepOnly(QStringLiteral("text1"));
  // The name is read as the backup reads the one it writes ("~/Backup/…", a relative name from the
  // home folder, a full path), and every box names the full path looked at.
  const std::optional<QString> archive =
      typedPathToRead(typed, QStringLiteral("Il ripristino non è stato effettuato"), QString());
  if (!archive) {
    beep();
    return Outcome::finished();
  }
  const QString& zipPath = *archive;
  // Whatever refuses the restore is told before the operator is asked to confirm it, and changes
  // nothing: a swap a killed job left that cannot be settled, an archive that is refused, another
  // workstation that has one of its companies open. The companies stay taken while the question
  // is up, so the answer finds them as they were when it was asked.
  // What a restore or a backup killed half-way left behind is put right, or goes, now.
  if (const std::optional<QString> unsettled = settleLeftOverWork(DataPath)) {
    beep();
    ShowMessage(QStringLiteral("Il ripristino non è stato effettuato\n") + *unsettled, 48, QString());
    return Outcome::finished();
  }
  QStringList entries;
  if (const RestoreOutcome checked = checkBackupArchive(zipPath, DataPath, &entries); checked.result != RestoreDone) {
    tellFailure(checked, zipPath);
    return Outcome::finished();
  }
  RestoreOutcome restored;
  {
    const CompaniesTaken taken(DataPath, companiesRestored(entries, withCompanies));
    if (taken.refusal()) {
      beep();
      ShowMessage(QStringLiteral("Il ripristino non è stato effettuato\n") + *taken.refusal() +
                      QStringLiteral(" Nessun archivio è stato modificato."),
                  48, QString());
      return Outcome::finished();
    }
    if (ShowMessage(QStringLiteral("Gli archivi saranno sostituiti con quelli di backup. Confermare l'operazione?"),
                    292, QStringLiteral("Attenzione")) != AnswerYes)
      return Outcome::success();
    // An archive that cannot be read whole or holds a file that is not a data file changes
    // nothing, not even the saved companies file: the restore finds out in its work folder, and
    // the companies file is saved only once everything is extracted and checked.
    restored = restoreTaken(zipPath, withCompanies, progress);
  }
  if (restored.result != RestoreDone) {
    tellFailure(restored, zipPath);
    return Outcome::finished();
  }
  beep();
  ShowMessage(QStringLiteral("Ripristino effettuato") + orphansNote(), 64, QString());
  ActivityLogLine = (withCompanies ? QStringLiteral("Effettuato ripristino dati (con dataz) ")
                                   : QStringLiteral("Effettuato ripristino dati (senza dataz) ")) +
                    zipPath;
  AppendActivityLog();
  return Outcome::finished();
}

} // namespace zenfo
