// Which company-years and companies a restore may bring into the data folder. The program makes a
// company-year only as a whole set (a new company, a new year, a duplication write its files all
// or none) for a company of the companies file, and every such set holds each file a year cannot
// be worked without (filesEveryYearHolds, working_context.h: the year-status file "ct", the
// counters "pr", the chart "pc", the journals and the rest). A restore keeps to that: the files of
// a company-year come back only when every such file of the year comes with them or is in place
// already, and only for a company that the archive's companies file or the one in place lists.
// Anything else is a set the program never wrote: a year of its status and counters alone would be
// offered at the company choice and fail to open, and copies of one data file under years that
// were never opened would stay in the folder; either would travel with every later backup of it.
// Where there is no companies file at all (a folder the program was never installed in, and an
// archive of one company-year without the common files) no company can be checked, and none is
// refused for it.
#pragma once

#include "isam/isam.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace zenfo {

// The files a restore brings and those in place, by bare name, for judging their company-years.
class YearSets {
 public:
  // `dataFiles`: the names of the archive's entries that can be data files (databases, ".ISD");
  // `inPlace`: the names of the program's files in the data folder.
  YearSets(const QStringList& dataFiles, const QStringList& inPlace);
  // Whether the company-year ("<year><COMPANY>") has every file a year holds among the archive's
  // data files or in place.
  bool isWhole(const QString& companyYear) const;
  // The disk name of the first file a year holds that the company-year has neither in the archive
  // nor in place ("2031aapc.ISD"); empty when it is whole.
  [[nodiscard]] QString missingFile(const QString& companyYear) const;
  // Whether the company-year has any data file, in the archive or in place.
  bool hasDataFiles(const QString& companyYear) const;
  // Whether the company-year is whole in place already: a restore only replaces its files.
  bool isWholeInPlace(const QString& companyYear) const;
  // Whether the company has a file in place.
  bool hasFilesInPlace(const QString& company) const;

 private:
  QHash<QString, QSet<QString>> restored_; // the data files (prefixes) of each company-year once restored
  QHash<QString, QSet<QString>> inPlace_;  // and of those in place
  QSet<QString> companiesInPlace_;
};

// "<year><COMPANY>" of a file of a company-year, empty for any other file.
QString companyYearOfFile(const QString& name);

// Adds the codes (upper case) of the companies the companies file `logicalName` lists to `codes`.
// Ok, isam::FileMissing when there is no such file, or the status of the open or read that failed.
isam::Status listedCompanies(const QString& logicalName, QSet<QString>& codes);

} // namespace zenfo
