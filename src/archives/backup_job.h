// The backup of one company-year or of the whole data directory into a zip archive in a folder
// of the operator's choice, with the checks on the window's choices and what a finished backup
// records: the activity-log entry and the backup date "BK.DAT" of the company and year in use.
#pragma once

#include "common/forms/outcome.h"
#include "archives/backup_archive.h"

#include <QString>

namespace zenfo {

struct BackupChoice {
  QString companyName;  // as the company list shows it
  QString year;
  QString name;         // the archive's name without ".zip"
  QString folder;       // the target folder
  bool wholeDirectory = false;
  bool commonFiles = false; // a company-year backup also takes the installation's common files
};

// The name the window proposes: "Backup archivi <company> <year>".
QString defaultBackupName(const QString& companyName, const QString& year);

// Company and year chosen (a beep), a name given (a beep, the focus on "text1"), and none of
// the characters a file name cannot hold.
Outcome checkBackupChoice(const BackupChoice& choice);

// The archive's path as the operator typed it: the folder, a separator when it has none at its
// end, the name, ".zip"; without a folder the name alone, which is read from the home folder.
QString backupArchivePath(const QString& folder, const QString& name);

// Writes the archive with the standing files closed and reopened around it, tells the result
// (the archive's full path; a failure with its reason: the folder or the archive that could not
// be made or written, why and what to do, the file that could not be read...). The typed path is
// settled first (typed_path.h): "~" and a relative name read from the home folder, a drive letter
// or a drive not mounted refused, a missing folder made only once the operator agrees. Only
// after a backup that is in place it writes the log entry "Effettuato backup <company>"
// and the backup date. The window stays open either way. A swap a killed restore or rebuild left
// half-way is settled first, and the work folders killed jobs left go; when the swap cannot be
// settled the backup is refused, saying why.
Outcome runBackup(const BackupChoice& choice, const BackupProgress& progress = {});

// DataPath + WorkYear + CompanyCode + "BK.DAT".
QString backupDateFileName();

} // namespace zenfo
