// Writing and reading the backup zip archives. An archive holds the files by their bare names,
// nothing else. Writing goes to a temporary name in the target folder, renamed over the archive
// only once complete, so a failed backup never costs the previous one. Restoring extracts into a
// work folder of the data directory and swaps the files in only when every entry was extracted.
#pragma once

#include "archives/restore_outcome.h"
#include "common/company_use.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zenfo {

// Percentage done, 0 to 100.
using BackupProgress = std::function<void(int)>;

// Writes `files` (full paths) into the archive `zipPath` under their bare names. 0 when the
// archive was written and is in place; any other value when it was not, the previous archive
// of that name then being left as it was.
enum BackupResult : int {
  BackupDone = 0,
  BackupCannotCreate = 1, // the temporary archive cannot be made in the target folder
  BackupCannotAdd = 2,    // a file cannot be read or added
  BackupCannotWrite = 3,  // writing the archive failed or was cut short
  BackupCannotReplace = 4,// the finished archive could not take the old one's place, or be synced there
};
// The archive is staged and placed as saveWholeFile does (whole_file.h): its folder made when
// missing, a staged archive a killed backup left removed. `failedFile`, when given, receives the
// file that could not be added; `told` what the operator reads of the archive's folder or file:
// the folder or the file that could not be made, written or put in place, why and what to do;
// with BackupDone, nothing or the notice that the disk did not confirm the archive.
int writeBackupArchive(const QString& zipPath, const QStringList& files, const BackupProgress& progress = {},
                       QString* failedFile = nullptr, QString* told = nullptr);

// Test seam: while set to a system error number, writing an archive breaks off half-way, as the
// disk would with that error (ENOSPC: full); 0 writes.
void setBackupWriteFaultForTests(int error);

// Opens the archive and checks every entry's name, kind, declared size and compression as the
// restore does, writing nothing anywhere: no more entries than the installation can hold files
// once it is restored, each size within what a file of its kind can be (a data file's packing
// judged whatever its size), every file of a company-year of a whole set once restored (every
// file a year holds with it or in place, backup_year_sets.h), and the archive
// holding at least one data file. `dataPath` is where it would be restored: the declared sizes
// of the entries it would write must fit its free space (an activity log or backup date of a
// company-year without data files, in the archive or in place, is passed over, once its entry is
// checked, and takes no room). Nothing it meets ends the program: an unexpected error is
// RestoreInterrupted.
// The names of the entries it holds go into `entryNames` when given (an archive refused leaves it
// as it was).
RestoreOutcome checkBackupArchive(const QString& zipPath, const QString& dataPath, QStringList* entryNames = nullptr);

// Restores the archive into `dataPath`. The entries are checked as checkBackupArchive does; then
// the common files come first, and the companies file among them (when it is restored) with the
// one in place must list the company of every company-year of the archive before any of its files
// is extracted; every entry is read through into a work folder (its checksum, and exactly its
// declared size: the extraction stops at the first byte beyond it; a data file is read through
// once before anything of it is written, and refused unless its pages are those of a whole file
// with no record longer than the engine stores, and its schema and meta rows those of its name's
// layout, isam::ArrivingDataFile), each data file opened through the engine and checked whole (its
// template and key length, exactly the engine's schema, every page, every record) and each text
// file for its form as soon as it is extracted, before the next, and the data files of each
// company-year, with those of the same company-year the restore leaves in place, checked to agree
// as one state of the books does (backup_set_agreement.h), before anything in place changes;
// otherwise nothing is written. Nothing an archive holds ends the program: an unexpected error
// while it is read or checked is RestoreInterrupted, the data folder as it was. With `withCommonFiles` false the installation's common files of
// the archive ("dataz" and the other global files) are passed over and the ones in place stay;
// an activity log or backup date of a company-year whose data files neither come with it nor are
// in place is passed over too, never read.
// `beforeReplace`, when given, runs once everything is extracted and checked, right before the
// extracted files take the place of the ones in use.
RestoreOutcome restoreBackupArchive(const QString& zipPath, const QString& dataPath, bool withCommonFiles,
                                    const BackupProgress& progress = {},
                                    const std::function<void()>& beforeReplace = {});

// The companies whose files a restore of the files so named (bare names) replaces: each company
// with a file among them, and every company when a file they all share is among them.
CompanySet companiesOfFiles(const QStringList& names);

// Test seam: the free space of the data folder in bytes, in place of the disk's; negative for
// the disk's own.
qint64 setRestoreFreeSpaceForTests(qint64 bytes);
// The bytes the last restore wrote into its work folder, for tests to bound what an archive can
// make it write.
qint64 bytesExtractedByLastRestore();

} // namespace zenfo
