/*
 * Moves the data files of one company-year from a work folder into the data folder as a single
 * all-or-nothing set, and deletes such a set again. Both directions share one order: publishing
 * walks it forwards and removal backwards, so "ct" arrives last and goes first. Failures are
 * reported with the archive code looked up from the file's prefix and the position the caller
 * listed for that file.
 */
#include "archives/staged_files.h"

#include "archives/archive_file_moves.h"
#include "common/archive_errors.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/data_files.h"

#include <QFileInfo>

namespace zenfo {

namespace {

bool isYearStatus(std::string_view prefix) { return prefix == "ct"; }

// "ct" last, the others in their order.
std::vector<const FilePositions*> publishingOrder(const std::vector<FilePositions>& files) {
  // The pointers lead into the caller's vector, which has to outlive the result and stay unchanged
  // meanwhile.
  std::vector<const FilePositions*> order;
  for (const FilePositions& file : files)
    if (!isYearStatus(file.prefix)) order.push_back(&file);
  for (const FilePositions& file : files)
    if (isYearStatus(file.prefix)) order.push_back(&file);
  return order;
}

} // namespace

const FilePositions& positionsOf(const std::vector<FilePositions>& files, std::string_view prefix) {
  for (const FilePositions& file : files)
    if (file.prefix == prefix) return file;
  // An unlisted prefix gets this shared entry, whose positions are all 0; otherwise the reference
  // points into `files`.
  static const FilePositions none;
  return none;
}

void reportFileFailure(isam::Status status, int16_t operation, std::string_view prefix, int16_t position) {
  const DataFileInfo* info = findDataFile(prefix);
  ReportArchiveError(status, operation, int16_t(info ? info->archiveCode : 0), position);
}

bool publishFiles(const QString& workPath, const QString& dataPath, const QString& year, const QString& company,
                  const std::vector<FilePositions>& files) {
  std::vector<FileMove> moves;
  // Grows in step with `moves`, because one data file can have several disk files: if the first
  // file brings two, a failure at index 1 still belongs to that first file.
  std::vector<const FilePositions*> owners;
  for (const FilePositions* file : publishingOrder(files)) {
    for (const QString& from : existingDiskFiles(dataFileNameFor(workPath, year, company, file->prefix))) {
      moves.push_back({from, dataPath + QFileInfo(from).fileName()});
      owners.push_back(file);
    }
  }
  qsizetype failedAt = -1;
  if (moveFilesAllOrNothing(moves, &failedAt)) return true;
  const FileMove& failed = moves[size_t(failedAt)];
  // The mover gives only the index of the failed move, so the cause is worked out afterwards: a
  // target that exists means a name already taken, anything else counts as an I/O error.
  reportFileFailure(QFileInfo::exists(failed.to) ? isam::Status(isam::FileExists) : isam::Status(isam::IoError), OpCreate,
                    owners[size_t(failedAt)]->prefix, owners[size_t(failedAt)]->create);
  return false;
}

void removeFiles(const QString& dataPath, const QString& year, const QString& company,
                 const std::vector<FilePositions>& files) {
  auto order = publishingOrder(files);
  // A file that cannot be deleted is reported at its create's position: it stays in the way.
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    reportFileFailure(datafiles::kill(dataFileNameFor(dataPath, year, company, (*it)->prefix)), OpKill, (*it)->prefix,
                      (*it)->create);
}

} // namespace zenfo
