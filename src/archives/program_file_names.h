// Which names in the data directory are the program's own data files: the disk files of every
// keyed file of the file table (global, per company, per company-year), the activity logs and
// the backup-date files. Backups take only these, and a restore writes nothing else, so an
// archive can never drop a stray or hostile name into the data directory.
#pragma once

#include <QString>
#include <QStringList>

namespace zenfo {

enum class ProgramFileKind {
  None,      // not a file of the program
  KeyedFile, // a ".ISD", ".ISF" or ".ISM" of a file in the file table
  TextFile,  // an activity log "--.isx" or a backup-date file "BK.DAT"
};

struct ProgramFileName {
  ProgramFileKind kind = ProgramFileKind::None;
  QString year;    // four digits for the files of a company-year, else empty
  QString company; // two letters for company and company-year files, else empty
  QString prefix;  // the file table's prefix, "--.isx" or "BK.DAT"
};

// Reads a bare file name (no folder part); kind None when it is not one of the program's. Names
// are compared in ASCII only, without regard to case. A company-year's file is the program's only
// for a working year (file_set.h): the program never lists, opens or deletes another.
ProgramFileName parseProgramFileName(const QString& name);
// The year of a name that would be a company-year's file of the program but for its year, which is
// not a working one ("9999" of "9999aapc.ISD"); empty for every other name.
QString yearNotWorked(const QString& name);
// The data files of `dataPath` (".IS" extensions) that would be company-year files of the
// program but for their year: those a backup of the whole folder cannot take, by name.
QStringList dataFilesOfYearsNotWorked(const QString& dataPath);
// How a job that takes a folder's data files names those it leaves out for their year, `notDone`
// saying what it did not do with them ("Non sono stati salvati"): "<notDone>, perché di anni che il
// programma non gestisce (dal 1990 al 2050): <names>".
QString leftOutForTheirYear(const QString& notDone, const QStringList& names);
// Whether two names are one name of the program's spelt in other cases: both ASCII and equal
// once their ASCII letters are folded. Unicode folds other characters onto ASCII letters (the
// long s onto "s", the Kelvin sign onto "k"), and a name so spelt is never one the program wrote.
bool sameNameInAscii(const QString& a, const QString& b);
// Whether every character of a name is ASCII.
bool isAscii(const QString& name);

// The name the program itself gives the file on disk: keyed files with the base name in lower
// case and the extension in upper case, activity logs and backup dates with the company code in
// capitals ("2016AA--.isx", "2016AABK.DAT"); a name that is none of the program's as given.
QString programDiskName(const QString& name);

// The program's files of `dataPath` that a backup of one company-year takes: its year files
// (the withholding file "Kra", the backup date and the activity log among them) and the company's
// own files, in name order.
QStringList companyYearFiles(const QString& dataPath, const QString& year, const QString& company);

// The keyed files of every company, year and the global files, and the activity logs: the
// backup of the whole data directory.
QStringList dataDirectoryFiles(const QString& dataPath);

// The installation's common files of `dataPath`: the disk files of the file table's global files
// ("dataz", "civa", "cpag", "param" and the others), in name order.
QStringList commonFiles(const QString& dataPath);
bool isCommonFile(const QString& name);

// The most files of the program an installation holds for `companyYears` company-years of
// `companies` companies, each of them complete: every keyed file of a company-year (its data
// file, journal and map), its activity log and backup date; every keyed file of a company; the
// common files and the activity log kept before a company is chosen.
qint64 mostProgramFiles(qint64 companyYears, qint64 companies);

// The company codes (upper case) that some file of `dataPath` belongs to, company or company-year.
QStringList companyCodesOnDisk(const QString& dataPath);

} // namespace zenfo
