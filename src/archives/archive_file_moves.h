// Whole files moved as one: the jobs that make or remove many data files at once (a new company,
// the next year, a duplicate, the deletion of a year) build into a work folder of the data
// directory and move the result into place, or move what they remove out of the way, so that a
// failure half-way leaves the data directory as it was.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace zenfo {

// The disk files of a logical data file that exist now (the ".ISD", ".ISF" and ".ISM" of its
// canonical name).
QStringList existingDiskFiles(const QString& logicalName);

// Every file of `dataPath` (not its folders) whose name begins with `prefix`, compared without
// regard to case: "2016AB" gives every file of company AB's year 2016, whatever made it.
QStringList filesNamedFrom(const QString& dataPath, const QString& prefix);

// Whether `code` has an accounting year other than `exceptYear`: a year-status file "ct" under
// any four-digit year.
bool companyHasOtherYear(const QString& dataPath, const QString& code, const QString& exceptYear);

// A folder inside the data directory (so moves out of it are renames on one file system),
// removed with whatever is left in it when it goes.
class WorkFolder {
 public:
  explicit WorkFolder(const QString& dataPath);
  bool isValid() const { return dir_.isValid(); }
  QString path() const { return dir_.path() + u'/'; }

 private:
  QTemporaryDir dir_;
};

struct FileMove {
  QString from;
  QString to;
};

// Renames the files in order; a target that exists already is a failure, never replaced. On a
// failure every file moved so far is moved back and false is returned with the index of the move
// that failed.
bool moveFilesAllOrNothing(const std::vector<FileMove>& moves, qsizetype* failedAt = nullptr);

// The moves that take `files` (full paths) into `folder`, keeping their names.
std::vector<FileMove> movesInto(const QStringList& files, const QString& folder);

} // namespace zenfo
