// What a restore comes to: done, or refused and why, with the entry and the detail the operator
// is told (restore_job.cpp words them).
#pragma once

#include <QString>

namespace zenfo {

enum RestoreResult : int {
  RestoreDone = 0,
  RestoreCannotOpen = 1,    // not a zip archive, or unreadable
  RestoreRefusedEntry = 2,  // an entry with a folder part, a name that is not a data file's, or
                            // not a plain file
  RestoreCannotExtract = 3, // an entry could not be read or extracted whole: a bad checksum, a
                            // size other than the one declared, an archive cut short
  RestoreCannotReplace = 4, // the extracted files could not be swapped in
  RestoreTooLarge = 5,      // the sizes the archive declares exceed the free space of the data folder
  RestoreNotDataFile = 6,   // an extracted data file that is not the data file of its name, or not whole: its
                            // layout, its schema, its pages, its records
  RestoreNotTextFile = 7,   // an extracted text file without the form the program writes: a backup-date
                            // file without a date, an activity log that is not lines of text
  RestoreNoDataFiles = 8,   // the archive holds no data file
  RestoreOnlyCommonFiles = 9, // every data file of the archive is a common file, and those were left out
  RestoreNotOneMoment = 10,   // the data files do not agree as one state of the books does
                              // (backup_set_agreement.h): `detail` says where
  RestoreTooManyEntries = 11, // more entries than the installation can hold files once the archive is
                              // restored (mostProgramFiles, program_file_names.h)
  RestoreNotWholeYear = 12,   // a file of a company-year of which a file every year holds neither comes
                              // with the archive nor is in place (backup_year_sets.h): `detail` names it
  RestoreUnknownCompany = 13, // a file of a company-year of a company that neither the archive's
                              // companies file nor the one in place lists
  RestoreInterrupted = 14,    // reading or checking the archive ended on an unexpected error
  RestoreCompaniesUnreadable = 15, // a companies file, the archive's or the one in place, could not be
                                   // read through: `entry` names it, `detail` holds the status
  RestoreCannotReadBack = 16, // a data file written into the work folder could not be read back for its
                              // whole check: the disk refused a read (`entry` names it, `systemError`
                              // says why); nothing is said of the backup
};

// Why an entry was refused.
enum class EntryRefusal {
  None,
  FolderPart,       // the name holds a folder, a drive or nothing at all
  NotProgramFile,   // not the name of one of the program's files
  YearNotWorked,    // a company-year's file of a year the program does not work in (yearNotWorked)
  Repeated,         // a second entry for a disk file already in the archive
  ControlCharacter, // the name holds a line feed, a NUL or another control character
  NotPlainFile,     // a symbolic link, a folder or another special entry
  NotAscii,         // the name holds a character outside ASCII
  TooLarge,         // the size declared is beyond what a file of its kind can be
  TooCompressed,    // packed tighter than a file of the program ever is: a bomb
  NotADataFile,     // a large data file whose first bytes are not a data file's header for its size
  JournalNotEmpty,  // a data file's journal holding something: a file caught while it was written
};

// Why an archive could not be opened (RestoreCannotOpen).
enum class ArchiveOpenFailure {
  None,
  Missing,    // no file of that name
  NotZip,     // a file that is not a zip archive at all
  Damaged,    // a zip archive cut short or with its directory damaged
  Unreadable, // the file cannot be read: `systemError` says why
};

struct RestoreOutcome {
  int result = RestoreDone;
  QString entry; // the entry refused or that failed, when there is one
  EntryRefusal refusal = EntryRefusal::None;
  QString detail{}; // RestoreNotOneMoment: what does not agree, in Italian; RestoreNotWholeYear: the
                    // year's file that is missing
  ArchiveOpenFailure opening = ArchiveOpenFailure::None; // RestoreCannotOpen: why
  int systemError = 0;                                    // its system error number, when unreadable
};

} // namespace zenfo
